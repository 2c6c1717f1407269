#pragma once
// An edit that takes at most the characters its value can keep, counted as
// characters (code points), not UTF-16 units: what is typed or pasted beyond
// is refused at once instead of being dropped without a word on OK.
class QLineEdit;

void LimitCharacters(QLineEdit *edit, int maxCharacters);
