#pragma once
// Dates and times as the user's national settings write them.
#include <QDate>
#include <QString>
#include <QTime>

QString ShortDateText(const QDate &date); // the short date format
QString LongTimeText(const QTime &time);  // the long time format, with seconds
