#include "platform/fonts.h"
#include "platform/modal.h"

#include <QApplication>
#include <QFontDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The class library's font dialog as a user sees it, closed with OK at once.
QFont OkWithoutAChange(const QFont &start)
{
    Modal::SetScripted(false);
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget()))
            d->accept();
    });
    QFont font = start;
    EXPECT_TRUE(Modal::ChooseFont(nullptr, font));
    Modal::SetScripted(true);
    return font;
}

} // namespace

// The dialog picks its style list entry by name; a font without one must
// still open on its own style, so that OK hands back the same style bits.
TEST(SystemFontDialog, OkWithoutAChangeKeepsTheStyle)
{
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"})
        for (int bits : {0, StyleBold, StyleItalic, StyleBold | StyleItalic, StyleUnderscore | StyleStrikeout,
                         StyleOutline}) {
            SCOPED_TRACE(testing::Message() << family << " " << bits);
            QFont start{QString::fromLatin1(family)};
            start.setPointSize(12);
            SetFontStyle(start, bits);
            const QFont chosen = OkWithoutAChange(start);
            EXPECT_EQ(FontStyleBits(chosen), bits);
            EXPECT_EQ(FontFaceName(chosen).toStdString(), FontFaceName(start).toStdString());
            EXPECT_EQ(FontPointSize(chosen), 12);
        }
}
