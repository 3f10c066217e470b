#pragma once
// Runs a test in a chosen time zone (a POSIX TZ text such as "UTC0" or
// "EST5") and restores the previous one afterwards.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char *tz)
        : hadOld_(qEnvironmentVariableIsSet("TZ"))
        , old_(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TimeZoneGuard()
    {
        if (hadOld_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard &) = delete;
    TimeZoneGuard &operator=(const TimeZoneGuard &) = delete;

private:
    bool hadOld_;
    QByteArray old_;
};
