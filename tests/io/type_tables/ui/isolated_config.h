#pragma once
// Gives a test its own configuration folder: the preferences file lives under
// the home folder (QStandardPaths' test mode), which test processes running in
// parallel would otherwise share.

#include "support/ui_support.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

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

// The real application started in a configuration folder of its own, for
// tests that read or break the preferences file.
class IsolatedAppFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        config_.emplace();
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        config_.reset(); // the folder goes, and the preferences file with it
    }

private:
    std::optional<IsolatedConfig> config_;
};
