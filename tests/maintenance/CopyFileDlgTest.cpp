/*
 * Tests that copy a source file into a target through the progress dialog, by modal run, by the
 * one-call helper and by whole-file replacement of a named target. Each test writes files in a
 * private temporary folder and drives the copy to its end. The progress trace tests record the
 * target's write position at each move of the bar, so bar values can be checked against the bytes
 * that really arrived. Failure cases use /dev/full, a source shrunk after the dialog is built, an
 * event loop ended from outside, and a tiny file system.
 */
#include "maintenance/CopyFileDlg.h"
#include "support/Files.h"
#include "support/ModalHelper.h"
#include "support/SmallFileSystem.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

// Bytes follow i*7 mod 251, for example 0, 7, 14, 21 and then 1 at byte 36; the period of 251 is
// not a power of two, so a block written at the wrong offset or twice would not match.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

// Every file a test writes lives in its own temporary folder, which is removed with the fixture.
class CopyFileDlgTest : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The file is closed when the QFile goes out of scope, so its bytes are on disk before the
    // path is returned.
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

  private:
    QTemporaryDir m_dir;
};

// Where the target stood at each move of the progress bar.
struct CopyTrace {
    QList<int> values;
    QList<qint64> targetPositions;
    QString label;
};

// The slot is connected before DoModal, so every value the bar takes during the run is recorded
// together with the target's position at that moment. The label is read before the run starts.
// Using the dialog as the connection's context drops the slot when the dialog is destroyed.
CopyTrace RunCopy(CCopyFileDlg& dialog, QFile& target) {
    CopyTrace trace;
    QObject::connect(dialog.findChild<QProgressBar*>("m_progress"), &QProgressBar::valueChanged, &dialog,
                     [&](int value) {
                         trace.values.append(value);
                         trace.targetPositions.append(target.pos());
                     });
    trace.label = dialog.findChild<QLabel*>("m_staticText")->text();
    dialog.DoModal();
    return trace;
}

// Cast to int so it compares with, and can be passed to std::min alongside, the int file sizes.
constexpr int kBlock = int(CCopyFileDlg::kBlockSize);

class CopyTicks : public CopyFileDlgTest, public ::testing::WithParamInterface<int> {};

// The first tick copies one block; later ones as much as a time slice allows. The bar moves with
// the bytes that reached the target and ends at 100.
TEST_P(CopyTicks, CopiesInTicksIntoAnEqualFile) {
    const int size = GetParam();
    QFile source(WriteFile("source.mdb", Pattern(size)));
    QFile target(Path("target.gmd"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));

    CCopyFileDlg dialog("正在备份数据库...", source, target);
    const CopyTrace trace = RunCopy(dialog, target);

    EXPECT_EQ(trace.label, "正在备份数据库...");
    // An empty source never moves the bar, so the bar keeps its starting value of 0.
    if (size == 0) {
        EXPECT_TRUE(trace.values.isEmpty());
    } else {
        ASSERT_FALSE(trace.values.isEmpty());
        EXPECT_EQ(trace.targetPositions.first(), std::min(size, kBlock));
        EXPECT_EQ(trace.targetPositions.last(), size);
        for (qsizetype i = 0; i < trace.values.size(); ++i)
            EXPECT_EQ(trace.values[i], int(trace.targetPositions[i] * 100 / size)) << i;
        EXPECT_TRUE(std::is_sorted(trace.targetPositions.begin(), trace.targetPositions.end()));
    }
    EXPECT_EQ(dialog.findChild<QProgressBar*>("m_progress")->value(), size == 0 ? 0 : 100);
    EXPECT_FALSE(dialog.Failed());
    EXPECT_FALSE(dialog.isVisible());
    // The caller closes the files, not the dialog.
    EXPECT_TRUE(source.isOpen());
    EXPECT_TRUE(target.isOpen());
    target.close();
    EXPECT_EQ(ReadAll(target.fileName()), Pattern(size));
}

// The sizes cover empty, under a block, exactly one block, and several blocks with a remainder.
// The name generator turns each size into a valid test name such as Bytes10000.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyTicks, ::testing::Values(0, 10000, kBlock, 3 * kBlock + 12345),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Bytes" + std::to_string(info.param);
                         });

TEST_F(CopyFileDlgTest, CopiesTheWholeSourceToTheTargetsCurrentPosition) {
    QFile source(WriteFile("source.mdb", Pattern(12345)));
    QFile target(WriteFile("target.gmd", "HEAD"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(source.seek(500));
    ASSERT_TRUE(target.open(QIODevice::ReadWrite));
    ASSERT_TRUE(target.seek(4));

    // The source was moved to 500 and the target to 4, yet the expected file is the header
    // followed by all 12345 bytes. So the source is read from its start, while writing continues
    // at the target's current position.
    EXPECT_TRUE(CopyFileWithProgress("正在还原数据库...", source, target, nullptr));

    target.close();
    EXPECT_EQ(ReadAll(target.fileName()), "HEAD" + Pattern(12345));
}

// A full disk shows up at the chunk that meets it, also when the whole copy is one chunk.
TEST_F(CopyFileDlgTest, AFailedWriteStopsTheCopy) {
    // /dev/full refuses every write. With no bar move expected, a chunk whose write fails must not
    // advance the bar, both when one chunk holds the whole copy and when there are several blocks.
    for (int size : {5000, 3 * kBlock}) {
        QFile source(WriteFile("source.mdb", Pattern(size)));
        QFile full("/dev/full");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));

        CCopyFileDlg dialog("正在创建同步数据库...", source, full);
        const CopyTrace trace = RunCopy(dialog, full);

        EXPECT_TRUE(dialog.Failed()) << size;
        EXPECT_TRUE(trace.values.isEmpty()) << size;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(CopyFileDlgTest, ASourceThatShrinksDuringTheCopyStopsIt) {
    const QByteArray bytes = Pattern(5 * kBlock / 2);
    QFile source(WriteFile("source.mdb", bytes));
    QFile target(Path("target.gmd"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));

    CCopyFileDlg dialog("正在备份数据库...", source, target);
    // The source shrinks from 2.5 blocks to 1.5 after the dialog is built and before it runs.
    ASSERT_TRUE(QFile::resize(source.fileName(), 3 * kBlock / 2));
    const CopyTrace trace = RunCopy(dialog, target);

    EXPECT_TRUE(dialog.Failed());
    // The single value 40 is one block out of the 2.5 blocks known at construction: 100 / 2.5 =
    // 40. So percentages use the size taken when the dialog was made.
    EXPECT_EQ(trace.values, QList<int>{40});
    target.close();
    // The first block, and what was left of the source after it at most.
    const QByteArray copied = ReadAll(target.fileName());
    EXPECT_GE(copied.size(), kBlock);
    EXPECT_EQ(copied, bytes.left(copied.size()));
    EXPECT_LE(copied.size(), 3 * kBlock / 2);
}

TEST_F(CopyFileDlgTest, CopyFileWithProgressReportsAFailure) {
    QFile source(WriteFile("source.mdb", Pattern(100)));
    QFile full("/dev/full");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_FALSE(CopyFileWithProgress("正在备份数据库...", source, full, nullptr));
}

// Whole-file replacement: the target changes only when the whole copy succeeded.

QStringList FilesIn(const QString& folder) {
    // Hidden and system entries are listed too, so a dot-named partial copy left behind would show
    // up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The program ended from outside (a signal ends every event loop) while the copy runs: the
// copy is not done, and the file it was to replace keeps its old contents.
TEST_F(CopyFileDlgTest, ACopyCutShortByTheProgramsEndIsNotDone) {
    const QString source = WriteFile("source.mdb", Pattern(100000));
    const QString target = WriteFile("target.gmd", "old mirror");
    // A zero-delay timer fires once the copy's event loop runs, and ends that loop from outside.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });

    EXPECT_EQ(ReplaceFileWithProgress("正在创建同步数据库...", source, target), FileCopyResult::CopyFailed);
    ForgetTheEnd();

    EXPECT_EQ(ReadAll(target), "old mirror");
    // Only the two original files may remain; no hidden temporary copy is left behind.
    EXPECT_EQ(QDir(Path({})).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"source.mdb", "target.gmd"}));
}

TEST_F(CopyFileDlgTest, ReplaceFileSwapsInAPrivateWholeCopy) {
    const QString source = WriteFile("source.mdb", Pattern(25000));
    const QString target = WriteFile("target.gmd", "OLD");
    // Others are given read permission beforehand, to show that the replacement does not take over
    // the old file's mode.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther));

    EXPECT_EQ(ReplaceFileWithProgress("正在创建同步数据库...", source, target), FileCopyResult::Copied);

    EXPECT_EQ(ReadAll(target), Pattern(25000));
    // Owner, group and others: read and write for the owner alone.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(FilesIn(Path("")), (QStringList{"source.mdb", "target.gmd"}));
}

TEST_F(CopyFileDlgTest, ReplaceFileReplacesALinkInsteadOfItsTarget) {
    const QString source = WriteFile("source.mdb", Pattern(100));
    const QString victim = WriteFile("victim.txt", "KEEP");
    ASSERT_TRUE(QFile::link(victim, Path("target.gmd")));

    EXPECT_EQ(ReplaceFileWithProgress("正在创建同步数据库...", source, Path("target.gmd")),
              FileCopyResult::Copied);

    EXPECT_FALSE(QFileInfo(Path("target.gmd")).isSymLink());
    EXPECT_EQ(ReadAll(Path("target.gmd")), Pattern(100));
    EXPECT_EQ(ReadAll(victim), "KEEP");
}

// A missing source, a target inside a missing folder, and an empty target path each fail before
// anything is written, and the existing target keeps its bytes.
TEST_F(CopyFileDlgTest, ReplaceFileLeavesTheTargetAloneWhenItCannotStart) {
    const QString target = WriteFile("target.gmd", "OLD");
    EXPECT_EQ(ReplaceFileWithProgress("正在备份数据库...", Path("missing.mdb"), target),
              FileCopyResult::SourceUnreadable);
    const QString source = WriteFile("source.mdb", Pattern(100));
    EXPECT_EQ(ReplaceFileWithProgress("正在备份数据库...", source, Path("no-folder/target.gmd")),
              FileCopyResult::TargetUncreatable);
    EXPECT_EQ(ReplaceFileWithProgress("正在备份数据库...", source, QString()),
              FileCopyResult::TargetUncreatable);
    EXPECT_EQ(ReadAll(target), "OLD");
}

TEST_F(CopyFileDlgTest, ReplaceFileOnAFullDiskKeepsTheOldFileAndLeavesNoPart) {
    SmallFileSystem disk(64);
    // Without a mountable file system the test is skipped rather than failed.
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "a small file system can only be mounted as root";
    const QString target = disk.Path() + "/target.gmd";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(Pattern(40000)), 40000);
    }
    const QString source = WriteFile("source.mdb", Pattern(50000));

    EXPECT_EQ(ReplaceFileWithProgress("正在备份数据库...", source, target), FileCopyResult::CopyFailed);

    EXPECT_EQ(ReadAll(target), Pattern(40000));
    EXPECT_EQ(FilesIn(disk.Path()), QStringList{"target.gmd"});
}

} // namespace
