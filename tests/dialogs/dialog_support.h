#pragma once
// Answers for the dialogs that property dialogs open: the colour dialog
// through its own messages, the font dialog through a user's picks.
#include "dialogs/font_dialog.h"
#include "platform/color_select.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/pm_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The wheel's notice of a pick, then the colour dialog's OK button.
inline void ExpectColourPick(uint32_t rgb)
{
    Modal::ExpectDialog([rgb](QDialog &d) {
        WinSendMsg(WinHandle(&d), CSN_COLORPICKED, MPFROMLONG(rgb), 0);
        qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(WinHandle(&d), 108)))->click();
    });
}

// A face and a size picked from the font dialog's lists, then OK.
inline void ExpectFontPick(const QString &face, const QString &size)
{
    Modal::ExpectDialog([face, size](QDialog &d) {
        auto &fd = static_cast<TFontDialog &>(d);
        for (auto [combo, text] : {std::pair{fd.FNameCombo, face}, {fd.FSizeCombo, size}}) {
            const int i = combo->findText(text);
            ASSERT_GE(i, 0) << text.toStdString();
            combo->setCurrentIndex(i);
            emit combo->activated(i);
        }
        Control<QPushButton>(&d, "BitBtn1")->click();
    });
}

} // namespace

namespace {

// The colour dialog: records the colour its spin buttons start from, then a
// red of 255 typed and OK.
inline void ExpectRedTyped(uint32_t &start)
{
    Modal::ExpectDialog([&start](QDialog &d) {
        auto spin = [&d](ULONG id) { return qobject_cast<QSpinBox *>(WinWidget(WinWindowFromID(WinHandle(&d), id))); };
        start = uint32_t(spin(103)->value()) << 16 | uint32_t(spin(105)->value()) << 8 | uint32_t(spin(107)->value());
        spin(103)->setValue(255);
        qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(WinHandle(&d), 108)))->click();
    });
}

} // namespace
