#pragma once
// Gives a test its own configuration folder: the preferences file lives under
// the home folder (QStandardPaths' test mode), which test processes running in
// parallel would otherwise share.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class IsolatedConfig {
public:
    IsolatedConfig() : oldHome_(qgetenv("HOME")) { qputenv("HOME", home_.path().toLocal8Bit()); }
    ~IsolatedConfig() { qputenv("HOME", oldHome_); }
    IsolatedConfig(const IsolatedConfig &) = delete;
    IsolatedConfig &operator=(const IsolatedConfig &) = delete;

private:
    QByteArray oldHome_;
    QTemporaryDir home_;
};
