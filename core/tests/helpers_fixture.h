#pragma once
// Every per-user folder below a fresh temporary root, for one test.
#include "core/system/un_Paths.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class HelpersTempRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
    }
    void TearDown() override { FRootToken.Release(); }

    QString Root() const { return FRoot.path(); }
    static void WriteFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};
