#pragma once
// Texts kept as the pixels they were drawn in, so that a text drawn again is
// copied rather than blended glyph by glyph. One bound in bytes holds for all
// fonts, directions and colours; the text drawn least recently goes first.
// Only a text drawn again before texts of more bytes than the bound were drawn
// in between is kept: one drawn once, as each state of a text being typed or
// turned is, would only push out the ones drawn again, and one drawn again
// only after more than the bound holds would be dropped before it is drawn
// once more (a repaint of more texts than fit would keep each of them anew).
#include <QCache>
#include <QImage>
#include <QPoint>
#include <QString>

struct KeptTextKey
{
    quint64 Font = 0; // the serial the canvas gave the font
    QString Text;
    int DirX = 1, DirY = 0;
    QRgb Color = 0;
    bool operator==(const KeptTextKey &) const = default;
};
size_t qHash(const KeptTextKey &key, size_t seed = 0);

struct KeptText
{
    QImage Pixels; // over transparency
    QPoint Corner; // where the image's corner lies from the text's origin
};

class KeptTexts
{
public:
    explicit KeptTexts(qsizetype maxBytes)
    {
        m_texts.setMaxCost(maxBytes);
        m_seen.setMaxCost(maxBytes);
    }
    // Whether a text of this key, which would take bytes as pixels, was
    // drawn before with fewer than MaxBytes() of other texts not kept drawn
    // since; this one counts as drawn from now on.
    bool SeenBefore(const KeptTextKey &key, qsizetype bytes);
    // The text kept under key, now the one drawn last; none if it is not kept.
    const KeptText *Find(const KeptTextKey &key) { return m_texts.object(key); }
    // Keeps a text, dropping the least recently drawn ones to make room; none
    // when it alone needs more than the bound.
    const KeptText *Keep(const KeptTextKey &key, KeptText text);
    void Clear()
    {
        m_texts.clear();
        m_seen.clear();
    }
    // What the kept texts take, counted as their pixels and their keys.
    qsizetype Bytes() const { return m_texts.totalCost(); }
    // What a kept text takes beside its pixels.
    static qsizetype Overhead(const KeptTextKey &key);
    qsizetype MaxBytes() const { return m_texts.maxCost(); }
    qsizetype Count() const { return m_texts.count(); }
    bool Contains(const KeptTextKey &key) const { return m_texts.contains(key); }
    // The texts drawn and not kept that are remembered.
    qsizetype SeenCount() const { return m_seen.count(); }
    static constexpr qsizetype MaxSeen = 1 << 15;

private:
    QCache<KeptTextKey, KeptText> m_texts;
    // Texts drawn and not kept, by their keys' hashes, each with the bytes it
    // would take; the next draw of one keeps it. Each counts as at least a
    // MaxSeen-th of the bound, so that tiny texts cannot make it hold many
    // more hashes.
    QCache<size_t, char> m_seen;
};
