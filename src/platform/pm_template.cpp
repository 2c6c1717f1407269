// The reader of the platform's in-memory dialog templates.
#include "platform/pm_dialog.h"

#include "platform/text_codec.h"

// Checks the 14-byte header, then reads 30-byte item records one after another from the offset the
// header gives, testing each range against the template's size before reading it. The records list
// a tree with parents before their children, and a stack of open items turns that order into
// parent indexes. On false, out can already hold header fields and some items, so its content
// counts only on true.
bool ReadDlgTemplate(QByteArrayView bytes, DlgTemplate &out)
{
    out = DlgTemplate();
    if (bytes.size() < 14)
        return false;
    const auto u16 = [&](qsizetype off) {
        // Without the uint8_t casts a byte of 0x80 or more could be sign-extended and spoil the
        // other half. The bytes 34 12 give 0x1234.
        return USHORT(uint8_t(bytes[off]) | uint8_t(bytes[off + 1]) << 8);
    };
    const auto u32 = [&](qsizetype off) { return ULONG(u16(off)) | ULONG(u16(off + 2)) << 16; };
    const qsizetype size = u16(0);
    if (size < 14 || size > bytes.size())
        return false;
    // The lambdas hold bytes by reference, so from here on they see the template alone and not
    // what follows it in the buffer.
    bytes = bytes.first(size);
    out.type = u16(2);
    out.codepage = u16(4);
    const qsizetype first = u16(6);
    out.status = u16(8);
    out.focusItem = u16(10);
    if (first < 14 || first > size)
        return false;

    const auto fits = [&](qsizetype off, qsizetype count) { return off + count <= size; };
    // A text or class name ends at its count or at a zero byte, whichever comes first.
    const auto chars = [&](qsizetype off, qsizetype count) {
        QByteArrayView s = bytes.sliced(off, count);
        const qsizetype nul = s.indexOf('\0');
        return nul < 0 ? s : s.first(nul);
    };
    const auto decode = [&](QByteArrayView s) {
        return out.codepage == 1208 ? QString::fromUtf8(s) : DecodeCp850(s.toByteArray());
    };
    const auto readItem = [&](int index, int parent, DlgItem &it) {
        const qsizetype off = first + 30 * qsizetype(index);
        if (!fits(off, 30))
            return false;
        it.parent = parent;
        it.status = u16(off);
        it.children = u16(off + 2);
        const USHORT cchClass = u16(off + 4), offClass = u16(off + 6);
        const USHORT cchText = u16(off + 8), offText = u16(off + 10);
        it.style = u32(off + 12);
        it.x = int16_t(u16(off + 16));
        it.y = int16_t(u16(off + 18));
        it.cx = int16_t(u16(off + 20));
        it.cy = int16_t(u16(off + 22));
        it.id = u16(off + 24);
        const USHORT offPres = u16(off + 26), offCtl = u16(off + 28);
        // With a zero length, the offset field is itself the class number.
        if (cchClass == 0) {
            it.classNumber = offClass;
        } else {
            if (!fits(offClass, cchClass))
                return false;
            it.className = chars(offClass, cchClass).toByteArray();
        }
        if (cchText) {
            if (!fits(offText, cchText))
                return false;
            it.text = decode(chars(offText, cchText));
        }
        if (offPres != 0xFFFF) {
            // The length word must fit before it is read. The copy keeps those 4 bytes in front of
            // the data.
            if (!fits(offPres, 4) || !fits(offPres, 4 + qsizetype(u32(offPres))))
                return false;
            it.presParams = bytes.sliced(offPres, 4 + u32(offPres)).toByteArray();
        }
        if (offCtl != 0xFFFF) {
            if (offCtl >= size)
                return false;
            it.ctlData = bytes.sliced(offCtl).toByteArray();
        }
        return true;
    };

    DlgItem root;
    if (!readItem(0, -1, root) || !root.className.isEmpty() || root.classNumber != WC_FRAME)
        return false;
    out.items.append(root);
    // Each item's children follow it, each with its own children after it.
    struct Open
    {
        int index, remaining;
    };
    QList<Open> open{{0, root.children}};
    // For a root with children A and B, where A has a child C, the records run root 0, A 1, C 2, B
    // 3. C and A are popped once nothing remains under them, so B gets parent 0. A child count
    // that is too high ends in a failed read, as each item takes 30 more bytes of a size that is
    // at most 65535.
    while (!open.isEmpty()) {
        if (open.last().remaining == 0) {
            open.removeLast();
            continue;
        }
        --open.last().remaining;
        const int index = int(out.items.size());
        DlgItem item;
        if (!readItem(index, open.last().index, item))
            return false;
        out.items.append(item);
        open.append({index, item.children});
    }
    return true;
}
