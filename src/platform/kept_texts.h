#pragma once
// Texts kept as the pixels they were drawn in, so that a text drawn again is
// copied rather than blended glyph by glyph. One bound in bytes holds for all
// fonts, directions and colours; the text drawn least recently goes first.
// Only a text drawn a second time is kept: one drawn once, as each state of a
// text being typed or turned is, would only push out the ones drawn again.
#include <QCache>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

struct KeptTextKey
{
    QFont Font;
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
    explicit KeptTexts(qsizetype maxBytes) { m_texts.setMaxCost(maxBytes); }
    // Whether a text of this key was drawn before (of the last few thousand
    // drawn); this one counts as drawn from now on.
    bool SeenBefore(const KeptTextKey &key);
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
    qsizetype MaxBytes() const { return m_texts.maxCost(); }
    qsizetype Count() const { return m_texts.count(); }
    bool Contains(const KeptTextKey &key) const { return m_texts.contains(key); }

private:
    QCache<KeptTextKey, KeptText> m_texts;
    // Texts drawn once, by their keys' hashes: the next draw of one keeps it.
    static constexpr int SeenTexts = 4096;
    QCache<size_t, char> m_seen{SeenTexts};
};
