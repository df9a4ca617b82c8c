/*
 * Checks the file helpers on real files in temporary folders, and Deflate and Inflate on bytes in
 * memory. The file tests write, read back and then list the folder, so a leftover draft fails them
 * as surely as wrong content. The compression test pairs round trips with damaged input that must
 * end in an Error.
 */
#include "platform/data/bytes.h"
#include "platform/error.h"
#include "platform/files/ini_file.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(IniFile, ChangesOneKeyAndKeepsTheRestInTheCodePage)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Client.ini");
    WriteFileDurably(path, "; note\n[login]\nHOST = shop\ngarbled\n\n[Main]\nPort=x\n");

    IniFile settings(path);
    EXPECT_EQ(settings.Read("Login", "Host"), "shop");
    EXPECT_EQ(settings.Read("Main", "Host", "none"), "none");
    // Port holds x, which is no number, so the default is returned.
    EXPECT_EQ(settings.ReadInt("Main", "Port", 188), 188);
    settings.Write("Login", "User", "张\n[Main]");
    settings.Write("New", "Name", "a=𠮷");
    settings.Save();

    // The new key goes after the last line of its section, before the blank one, and the garbled
    // line survives. The line break in the value becomes a space, since otherwise its second half
    // would open a section [Main]. Line ends are saved as CR LF.
    EXPECT_TRUE(
        ReadFile(path).startsWith("; note\r\n[login]\r\nHOST = shop\r\ngarbled\r\nUser=\xD5\xC5 [Main]\r\n\r\n"));
    EXPECT_EQ(IniFile(path).Read("new", "name"), "a=𠮷");
}

TEST(Files, AreWrittenWholeOrNotAtAll)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Cache/Update/TbsUnits.dat");
    WriteFileDurably(path, "secret", FileAccess::OwnerOnly);
    EXPECT_EQ(ReadFile(FindFile(folder.filePath("Cache/Update"), "tbsunits.DAT")), "secret");
    EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));

    // The target is a folder, so the write fails at a point where a draft could be left beside it.
    EXPECT_THROW(WriteFileDurably(folder.filePath("Cache/Update"), "x"), Error);
    EXPECT_EQ(QDir(folder.filePath("Cache")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_THROW(ReadFile(folder.filePath("missing")), Error);
}

TEST(Files, ANewFileNeverTakesTheNameOfOneThatIsThere)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("Cache/Update/SO261229143005.txt");
    EXPECT_TRUE(WriteNewFileDurably(path, "first"));
    EXPECT_FALSE(WriteNewFileDurably(path, "second"));
    EXPECT_EQ(ReadFile(path), "first");
    // No draft is left behind by either write.
    EXPECT_EQ(QDir(folder.filePath("Cache/Update")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"SO261229143005.txt"});
    // A folder of that name counts as taken too.
    EXPECT_FALSE(WriteNewFileDurably(folder.filePath("Cache"), "x"));
}

TEST(Inflate, TrustsNeitherTheLengthNorTheStream)
{
    const QByteArray content = QByteArray("abc").repeated(100'000);
    const QByteArray deflated = Deflate(content);
    EXPECT_EQ(Inflate(deflated, content.size()), content);
    EXPECT_EQ(Inflate(Deflate({}), 0), QByteArray());
    // Small contents are compressed with a window of their size: around each window's edge, and content that does
    // not compress at all, which a stream's bound must still hold.
    QByteArray noise;
    // The unsigned product wraps around, which gives the same noise on every run.
    for (quint32 seed = 1; noise.size() < 70'000; seed = seed * 1'103'515'245 + 12'345)
        noise += char(seed >> 16);
    for (const qsizetype size : {1, 511, 512, 513, 4'097, 32'768, 70'000})
        for (const QByteArray& some : {noise.left(size), content.left(size)})
            EXPECT_EQ(Inflate(Deflate(some), size), some) << size;
    // The second argument is the most that may be unpacked: the exact size passes, one byte less
    // is refused.
    EXPECT_THROW(Inflate(deflated, content.size() - 1), Error);

    const QByteArray stream = deflated.mid(4);
    // In turn: a stream cut short, a byte too many, fewer than the four length bytes, and two
    // lengths that are not the content's 300,000. The limit of 2^40 is far above them, so it
    // cannot be what refuses them.
    for (const QByteArray& damaged : {deflated.chopped(1), deflated + 'x', deflated.left(3),
                                      QByteArray("\xFF\xFF\xFF\x7F") + stream, QByteArray("\x01\0\0\0", 4) + stream})
        EXPECT_THROW(Inflate(damaged, 1LL << 40), Error);
}

} // namespace
} // namespace pellora
