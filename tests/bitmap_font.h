/*
 * Writes the BDF text of each size into a temporary directory, registers the file with
 * QFontDatabase and keeps the ids, by which the destructor takes the fonts out again.
 * QFontDatabase needs a running QGuiApplication, so one must exist before the object is made.
 */
#pragma once
// A bitmap font family made for a test: one BDF file per size, each glyph a
// box, added to the application's fonts while the fixture lives.
#include <QFontDatabase>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BitmapFontFamily
{
public:
    explicit BitmapFontFamily(const QString &family, std::initializer_list<int> pointSizes)
    {
        for (int pt : pointSizes) {
            const QString file = m_dir.filePath(QStringLiteral("%1.bdf").arg(pt));
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Bdf(family, pt));
            // Closing flushes the text to disk; the font database opens the file by its name.
            f.close();
            const int id = QFontDatabase::addApplicationFont(file);
            EXPECT_GE(id, 0) << "bitmap font of " << pt << " points not accepted";
            m_ids.append(id);
        }
    }
    ~BitmapFontFamily()
    {
        // The members are destroyed after this body, so the fonts are unregistered before m_dir
        // deletes their files.
        for (int id : m_ids)
            QFontDatabase::removeApplicationFont(id);
    }

private:
    static QByteArray Bdf(const QString &family, int pt)
    {
        // Rounds to the nearest pixel: 12 points are 12.5 pixels and give (900 + 36) / 72 = 13.
        const int px = (pt * 75 + 36) / 72; // at 75 dots per inch
        QByteArray glyphs;
        int count = 0;
        for (int ch = 0x20; ch < 0x7F; ++ch, ++count) {
            glyphs += "STARTCHAR c" + QByteArray::number(ch) + "\nENCODING " + QByteArray::number(ch)
                      + "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 " + QByteArray::number(px) + " 0 -2\nBITMAP\n";
            // One hex byte is a row of eight pixels: FF is a full edge, 81 only the two sides. The
            // number of rows must equal the height given in BBX.
            for (int row = 0; row < px; ++row)
                glyphs += ch == 0x20 ? "00\n" : (row == 0 || row == px - 1) ? "FF\n" : "81\n";
            glyphs += "ENDCHAR\n";
        }
        const QByteArray name = family.toLatin1();
        return "STARTFONT 2.1\nFONT -test-" + name + "-medium-r-normal--" + QByteArray::number(px) + "-"
               + QByteArray::number(pt * 10) + "-75-75-c-80-iso10646-1\nSIZE " + QByteArray::number(pt)
               + " 75 75\nFONTBOUNDINGBOX 8 " + QByteArray::number(px) + " 0 -2\nSTARTPROPERTIES 8\n"
               + "FAMILY_NAME \"" + name + "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nPOINT_SIZE "
               + QByteArray::number(pt * 10) + "\nRESOLUTION_X 75\nRESOLUTION_Y 75\nFONT_ASCENT "
               + QByteArray::number(px - 2) + "\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS "
               + QByteArray::number(count) + "\n" + glyphs + "ENDFONT\n";
    }

    QTemporaryDir m_dir;
    QList<int> m_ids;
};
