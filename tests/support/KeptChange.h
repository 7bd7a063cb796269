#pragma once

#include "records/UnsavedChange.h"

#include <gtest/gtest.h>

#include <QFile>

// The change that could not be stored at the end is kept in the data folder, readable by its
// user alone, and never in the clear.
inline void ExpectKeptPrivately(const QString& typed) {
    const QString kept = UnsavedChangeFile::Path();
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QFile::permissions(kept),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(typed.toUtf8())) << "kept in the clear";
}
