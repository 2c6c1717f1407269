/*
 * Sends a fixed series of settings and drawings through a RecordingCanvas and compares the text it
 * collects in Calls, entry by entry and in call order. The same calls also change plain state such
 * as PenColor and Clip, which is checked once the series has run. A second test pins the measuring
 * functions to fixed sizes that no font setting changes.
 */
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

TEST(RecordingCanvas, WritesDownSettingsAndDrawingsInOrder)
{
    RecordingCanvas c(300, 200);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    f.setBold(true);
    c.SetPenColor(0xFF8000);
    c.SetPenWidth(2);
    c.SetLineStyle(LineStyle::Dash);
    c.SetMix(Mix::Invert);
    c.SetBrushColor(0x00FF00);
    c.SetFont(f);
    c.SetCharDirection(0, -1);
    c.SetCharMode(2);
    c.FillRect({1, 2, 3, 4});
    c.Outline({5, 6, 7, 8});
    c.Line(9, 10, 11, 12);
    c.SetClip({0, 0, 50, 60});
    c.TextOut(10, 20, QStringLiteral("abc"));
    c.ClearClip();
    EXPECT_EQ(c.Calls, QStringList({
        "SetPenColor(0xFF8000)", "SetPenWidth(2)", "SetLineStyle(Dash)", "SetMix(Invert)",
        "SetBrushColor(0x00FF00)", "SetFont(\"DejaVu Sans\",12,16)", "SetCharDirection(0,-1)",
        "SetCharMode(2)", "FillRect(1,2,3,4)", "Outline(5,6,7,8)", "Line(9,10,11,12)",
        "SetClip(0,0,50,60)", "TextOut(10,20,\"abc\")", "ClearClip()"}));
    // CallsOf picks the entries by function name and returns them with their arguments.
    EXPECT_EQ(c.CallsOf("TextOut"), QStringList{"TextOut(10,20,\"abc\")"});
    EXPECT_EQ(c.PenColor, 0xFF8000u);
    EXPECT_EQ(c.PenMix, Mix::Invert);
    EXPECT_EQ(c.DirY, -1);
    EXPECT_FALSE(c.Clip.has_value());
}

TEST(RecordingCanvas, FixedMetricsDoNotDependOnTheFont)
{
    RecordingCanvas c(300, 200);
    EXPECT_EQ(c.DeviceWidth(), 300);
    EXPECT_EQ(c.DeviceHeight(), 200);
    EXPECT_EQ(c.TextWidth(""), 0);
    // Five characters at 8 each make 40; "ab" below gives 16 by the same rule.
    EXPECT_EQ(c.TextWidth("Label"), 40);
    EXPECT_EQ(c.TextHeight("Label"), 16);
    QFont big;
    big.setPointSize(72);
    c.SetFont(big);
    EXPECT_EQ(c.TextWidth("ab"), 16);
    EXPECT_EQ(c.TextHeight(""), 16);
    EXPECT_EQ(c.Calls.size(), 1) << "measuring is not recorded";
}
