#include "platform/date_time.h"

#include <QLocale>

QString ShortDateText(const QDate &date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString LongTimeText(const QTime &time)
{
    // The long format carries the seconds; its time-zone name (the letter t
    // outside quotes) is left out, as the time is local anyway.
    const QLocale locale = QLocale::system();
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept += c;
    }
    return locale.toString(time, kept.trimmed());
}
