#include "platform/text_limit.h"

#include "platform/text_codec.h"

#include <QLineEdit>

void LimitCharacters(QLineEdit *edit, int maxCharacters)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, maxCharacters](const QString &text) {
        qsizetype excess = CharacterCount(text) - maxCharacters;
        if (excess <= 0)
            return;
        // What came last in front of the caret is what was just typed or
        // pasted: that part goes.
        const int caret = edit->cursorPosition();
        qsizetype from = caret;
        for (; excess > 0 && from > 0; --excess)
            from -= from >= 2 && text[from - 1].isLowSurrogate() && text[from - 2].isHighSurrogate() ? 2 : 1;
        const QString kept = LeftCharacters(text.left(from) + text.mid(caret), maxCharacters);
        edit->setText(kept);
        edit->setCursorPosition(int(qMin(from, kept.size())));
    });
}
