// The per-user protection of stored secrets: AES-256-GCM under a key file
// that only the user may read.
#include "platform/UserDataProtection.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using platform::KeyFileDataProtection;
using platform::UserDataProtection;

// Runs KeyFileDataProtection against key files on disk, mostly in a temporary folder that goes
// away with the test. A protect call makes or replaces the key file and gives the stored text, and
// unprotect has to turn that text back into the secret or refuse it. Several tests use a second
// object on the same path, so that what passes between the two is the file and not a key held in
// memory. File size and permission bits are read after a protect call, since that call puts the
// key in place.
class TestUserDataProtection : public QObject
{
    Q_OBJECT

private:
    // Masks off the file type, so a regular file with mode 0100600 gives 0600. A failed stat gives
    // 0, which differs from the 0600 the callers expect, so a missing file fails their check.
    static mode_t modeOf(const QString& path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return 0;
        return info.st_mode & 0777;
    }

private slots:
    void roundTripKeepsNoPlainText_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("token") << QStringLiteral("q1w2e3r4t5y6u7i8o9p0-_ASDFGHJKLzxcvbnm0123456");
        QTest::newRow("short") << QStringLiteral("a1b2c3d4");
        QTest::newRow("non-ASCII") << QStringLiteral("会话令牌 ünïcode");
    }

    void roundTripKeepsNoPlainText()
    {
        QFETCH(QString, secret);
        QTemporaryDir dir;
        // The folder "app" does not exist yet in the new temporary folder, so protect also has to
        // create the key file's parent.
        KeyFileDataProtection protection(dir.filePath(QStringLiteral("app/user_data.key")));
        const QString stored = protection.protect(secret);
        QVERIFY2(!stored.isEmpty(), qPrintable(protection.lastError()));
        QVERIFY(UserDataProtection::isProtectedValue(stored));
        QVERIFY(!stored.contains(secret));
        // Base64 alone would already hide the secret from the check above. Decoding what follows
        // the four characters of "tp1:" looks for it in the raw bytes.
        QVERIFY(!QByteArray::fromBase64(stored.mid(4).toLatin1(), QByteArray::Base64UrlEncoding)
                     .contains(secret.toUtf8()));

        // A second object (another program start) reads the same key file.
        KeyFileDataProtection later(protection.keyFilePath());
        QString opened;
        QVERIFY2(later.unprotect(stored, &opened), qPrintable(later.lastError()));
        QCOMPARE(opened, secret);
        // Each protection uses a fresh nonce.
        QVERIFY(protection.protect(secret) != stored);
    }

    void keyFileIsPrivate()
    {
        QTemporaryDir dir;
        KeyFileDataProtection protection(dir.filePath(QStringLiteral("user_data.key")));
        QVERIFY(!protection.protect(QStringLiteral("secret")).isEmpty());
        const QFileInfo info(protection.keyFilePath());
        QVERIFY(info.isFile());
        // 32 bytes are the 256 bits of an AES-256 key.
        QCOMPARE(info.size(), 32);
        QCOMPARE(modeOf(info.filePath()), mode_t(0600));
        // No temporary files are left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void changedOrForeignValuesDoNotOpen_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("flipped cipher byte") << 0;
        QTest::newRow("flipped tag byte") << 1;
        QTest::newRow("truncated") << 2;
        QTest::newRow("other key") << 3;
        QTest::newRow("not base64") << 4;
        QTest::newRow("plain text") << 5;
    }

    void changedOrForeignValuesDoNotOpen()
    {
        QFETCH(int, change);
        QTemporaryDir dir;
        KeyFileDataProtection protection(dir.filePath(QStringLiteral("a.key")));
        const QString stored = protection.protect(QStringLiteral("refresh-token-value"));
        QVERIFY(!stored.isEmpty());
        QByteArray blob = QByteArray::fromBase64(stored.mid(4).toLatin1(), QByteArray::Base64UrlEncoding);
        QString changed;
        // Rows 0 to 2 damage the value and keep the right key; row 3 keeps the value and swaps the
        // reader instead.
        KeyFileDataProtection* reader = &protection;
        KeyFileDataProtection other(dir.filePath(QStringLiteral("b.key")));
        switch (change) {
        case 0:
            // By the row names, index 14 falls in the cipher text and the last byte in the tag.
            // One changed bit in either must make GCM authentication fail.
            blob[14] = char(blob[14] ^ 0x01);
            break;
        case 1:
            blob[blob.size() - 1] = char(blob[blob.size() - 1] ^ 0x80);
            break;
        case 2:
            blob.chop(3);
            break;
        case 3:
            // Protecting something first makes b.key exist, so the refusal comes from a different
            // key and not from a missing one.
            QVERIFY(!other.protect(QStringLiteral("make the other key")).isEmpty());
            reader = &other;
            break;
        default:
            break;
        }
        if (change == 4)
            changed = QStringLiteral("tp1:%%%not base64%%%");
        else if (change == 5)
            changed = QStringLiteral("refresh-token-value");
        else
            changed = QStringLiteral("tp1:")
                      + QString::fromLatin1(blob.toBase64(QByteArray::Base64UrlEncoding
                                                          | QByteArray::OmitTrailingEquals));
        // A marker value shows that a failed unprotect leaves the caller's string alone, neither
        // cleared nor partly filled.
        QString opened = QStringLiteral("untouched");
        QVERIFY(!reader->unprotect(changed, &opened));
        QCOMPARE(opened, QStringLiteral("untouched"));
        QVERIFY(!reader->lastError().isEmpty());
    }

    void keyReadableByOthersIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user_data.key"));
        QString stored;
        {
            KeyFileDataProtection first(path);
            stored = first.protect(QStringLiteral("secret"));
            QVERIFY(!stored.isEmpty());
        }
        // Mode 0644 adds read permission for group and others; the key bytes stay the same, so the
        // refusal below rests on the mode alone.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);

        // A key that others could read is not trusted for opening...
        KeyFileDataProtection reader(path);
        QString opened;
        QVERIFY(!reader.unprotect(stored, &opened));
        // ...and the next protection makes a new private one.
        const QString again = reader.protect(QStringLiteral("secret"));
        QVERIFY(!again.isEmpty());
        QCOMPARE(modeOf(path), mode_t(0600));
        QVERIFY(reader.unprotect(again, &opened));
        QCOMPARE(opened, QStringLiteral("secret"));
        // Reads the key back from disk. The old value must stay closed, which proves that new key
        // bytes were written and not just the mode of the old file corrected.
        KeyFileDataProtection fresh(path);
        QVERIFY(!fresh.unprotect(stored, &opened));
    }

    void keyOfWrongSizeIsNotUsed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user_data.key"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("short");
        file.close();
        // With the mode already private, the length of 5 bytes instead of 32 is what rules this
        // key out.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        KeyFileDataProtection protection(path);
        const QString stored = protection.protect(QStringLiteral("secret"));
        QVERIFY(!stored.isEmpty());
        QCOMPARE(QFileInfo(path).size(), 32);
    }

    void defaultKeyLivesInTheUsersDataFolder()
    {
        const QString path = KeyFileDataProtection::defaultKeyFilePath();
        QVERIFY(path.startsWith(QDir::homePath()) || path.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        // Has to come before the mode check, because modeOf gives 0 while there is no key file.
        QVERIFY(!UserDataProtection::instance().protect(QStringLiteral("x")).isEmpty());
        QCOMPARE(modeOf(path), mode_t(0600));
    }
};

TESSARA_TEST_MAIN(TestUserDataProtection)
#include "test_user_data_protection.moc"
