#include "platform/kept_texts.h"

size_t qHash(const KeptTextKey &key, size_t seed)
{
    return qHashMulti(seed, key.Font, key.Text, key.DirX, key.DirY, key.Color);
}

const KeptText *KeptTexts::Keep(const KeptTextKey &key, KeptText text)
{
    // The key's text and the bookkeeping count too: many small texts must
    // not hold much more than their pixels.
    const qsizetype bytes = text.Pixels.sizeInBytes() + key.Text.size() * qsizetype(sizeof(QChar)) + 256;
    auto *kept = new KeptText(std::move(text));
    if (!m_texts.insert(key, kept, bytes))
        return nullptr;
    return kept;
}

bool KeptTexts::SeenBefore(const KeptTextKey &key)
{
    const size_t hash = qHash(key);
    if (m_seen.object(hash))
        return true;
    m_seen.insert(hash, new char(0));
    return false;
}
