#include "platform/kept_texts.h"

#include <algorithm>

size_t qHash(const KeptTextKey &key, size_t seed)
{
    return qHashMulti(seed, key.Font, key.Text, key.DirX, key.DirY, key.Color);
}

const KeptText *KeptTexts::Keep(const KeptTextKey &key, KeptText text)
{
    const qsizetype bytes = text.Pixels.sizeInBytes() + Overhead(key);
    auto *kept = new KeptText(std::move(text));
    if (!m_texts.insert(key, kept, bytes))
        return nullptr;
    // Kept, it no longer counts among the texts drawn in place.
    m_seen.remove(qHash(key));
    return kept;
}

qsizetype KeptTexts::Overhead(const KeptTextKey &key)
{
    // The key's text and the bookkeeping count too: many small texts must
    // not hold much more than their pixels.
    return key.Text.size() * qsizetype(sizeof(QChar)) + 256;
}

bool KeptTexts::SeenBefore(const KeptTextKey &key, qsizetype bytes)
{
    const size_t hash = qHash(key);
    if (m_seen.object(hash))
        return true;
    m_seen.insert(hash, new char(0), std::max(bytes, m_seen.maxCost() / MaxSeen));
    return false;
}
