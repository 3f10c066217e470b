#pragma once
// Outside checks of an exported SVG document: xmllint must read it as XML
// and rsvg-convert must render it. Set BV_RENDER_DIR to keep the renderings.

#include "support/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace svgchecks {

inline void expectOutsideToolsAccept(const QByteArray &document, const QString &name)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svg = dir.filePath(name + QStringLiteral(".svg"));
    {
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(document);
    }
    const QString keep = qEnvironmentVariable("BV_RENDER_DIR");
    const QString png = keep.isEmpty() ? dir.filePath(name + QStringLiteral(".png"))
                                       : QDir(keep).filePath(name + QStringLiteral(".png"));
    EXPECT_EQ(testsupport::runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svg}).first, 0)
        << name.toStdString();
    EXPECT_EQ(testsupport::runTool(QStringLiteral("rsvg-convert"),
                                   {QStringLiteral("-o"), png, svg}).first, 0)
        << name.toStdString();
    EXPECT_GT(QFile(png).size(), 0) << name.toStdString();
}

} // namespace svgchecks
