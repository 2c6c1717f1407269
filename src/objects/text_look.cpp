/*
 * Starts a text with the default colours and a font description of its own.
 */
#include "objects/text_look.h"

#include "core/settings.h"

TTextLook::TTextLook()
    : TextColor(DefaultTextColor), BackColor(DefaultBackColor), BackColored(DefaultBackColored),
      FontDescr(std::make_unique<TFontDescr>())
{
}
