#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <ostream>
#include <vector>

#include <sys/stat.h>

// Things a file dialog or a command line can name that are not regular files: reading a FIFO
// waits for a writer for ever, reading /dev/zero never ends.
struct NotAFile {
    const char* name;
    void (*make)(const QString& path);
};

inline void PrintTo(const NotAFile& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<NotAFile> NotRegularFiles() {
    return {
        {"Fifo",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"LinkToDevZero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"LinkToDevNull", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/null", path)); }},
        {"Folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
    };
}

// A test name of the case.
inline std::string NotAFileName(const ::testing::TestParamInfo<NotAFile>& info) {
    return info.param.name;
}
