/*
 * Runs the file helpers on real files: reading a version, reading a slice, and writing or
 * appending bytes. The files the tests make live in a QTemporaryDir, which removes them when it
 * goes out of scope. An unreadable version is an empty string, whereas reading a missing file or
 * writing over a directory throws Error.
 */
#include "controls/library/system_files.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace pellora {
namespace {

TEST(SystemFiles, ReadsAPackagesVersionWithoutLoadingIt)
{
    EXPECT_EQ(GetFileVersion(VERSIONED_PACKAGE), "3.0.1.7");

    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    EXPECT_EQ(GetFileVersion(plugins + "/platforms/libqoffscreen.so"), "");

    QTemporaryDir folder;
    WriteFileDurably(folder.filePath("qxText.bpl"), "no package");
    EXPECT_EQ(GetFileVersion(folder.filePath("qxText.bpl")), "");
    EXPECT_EQ(GetFileVersion(folder.filePath("qxMissing.bpl")), "");
}

TEST(SystemFiles, ReadsPiecesOfAFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("chunk.bin");
    WriteFileDurably(file, "0123456789");

    struct Case {
        qint64 start;
        qint64 count;
        std::optional<QByteArray> bytes;
        qint64 counted;
    };
    // A start of -1 reads the whole file, and the count of 0 comes back as 10. A range that runs
    // past the end is cut: 5 bytes from 8 give "89" and a count of 2. Starting exactly at the end
    // gives empty bytes, but 11 or -5 gives no value and leaves the count alone.
    const Case cases[] = {
        {-1, 0, "0123456789", 10}, {0, 4, "0123", 4},        {2, 3, "234", 3}, {8, 5, "89", 2}, {10, 1, "", 0},
        {11, 1, std::nullopt, 1},  {-5, 1, std::nullopt, 1},
    };
    for (const auto& [start, count, bytes, counted] : cases) {
        // The count is both input and output, so it needs a copy that the call can change.
        qint64 asked = count;
        qint64 size = 0;
        EXPECT_EQ(FileToVariantEx(file, start, asked, size), bytes) << start;
        EXPECT_EQ(asked, counted) << start;
        EXPECT_EQ(size, 10) << start;
    }
    qint64 count = 1;
    qint64 size = 0;
    EXPECT_THROW(FileToVariantEx(folder.filePath("missing.bin"), 0, count, size), Error);
}

TEST(SystemFiles, WritesAndAppendsBytes)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("Update/qxSale.bpl");
    // No value means nothing to write, which differs from empty bytes: no file appears here, and
    // further down an existing one keeps its content.
    VariantToFileEx(file, std::nullopt, false);
    EXPECT_FALSE(QFile::exists(file));

    // Nothing in the test creates the Update folder, so the write has to.
    VariantToFileEx(file, QByteArray("first "), false);
    VariantToFileEx(file, QByteArray("second"), true);
    EXPECT_EQ(ReadFile(file), "first second");
    VariantToFileEx(file, std::nullopt, true);
    EXPECT_EQ(ReadFile(file), "first second");
    VariantToFileEx(file, QByteArray("new"), false);
    EXPECT_EQ(ReadFile(file), "new");

    QDir(folder.path()).mkdir("taken");
    EXPECT_THROW(VariantToFileEx(folder.filePath("taken"), QByteArray("x"), false), Error);
    EXPECT_THROW(VariantToFileEx(folder.filePath("taken"), QByteArray("x"), true), Error);
}

} // namespace
} // namespace pellora
