/*
 * Forwards text requests through two replaceable function pointers, each checked for null before
 * its call.
 */
#include "platform/text_lookup.h"

namespace {

TextLookup g_lookup = nullptr;
TextFormat g_format = nullptr;

} // namespace

void SetTextLookup(TextLookup lookup, TextFormat format)
{
    g_lookup = lookup;
    g_format = format;
}

QString PlatformText(int32_t n) { return g_lookup ? g_lookup(n) : QString(); }

QString PlatformTextOr(int32_t n, const QString &fallback)
{
    const QString text = PlatformText(n);
    // An empty text counts as missing, so the fallback also serves before any lookup is set.
    return text.isEmpty() ? fallback : text;
}

QString PlatformText(int32_t n, const QString &arg) { return g_format ? g_format(n, arg) : QString(); }
