#pragma once
// Files written whole or not at all. The bytes go to a part file beside the
// target; only when every write, the flush and the sync to disk have
// succeeded is the part file renamed over the target. On any failure the
// target stays as it was, the part file is removed and Error() gives the
// cause in the system's own words ("No space left on device"), read when the
// failure happened, before anything else could replace it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QIODevice;

class PartFile
{
public:
    explicit PartFile(const QString &target);
    ~PartFile(); // a part file that was not committed goes
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Creates the part file; false, with the cause, when it cannot be made.
    bool Open();
    // Where the bytes go; buffered, its first failure kept for Commit.
    QIODevice &Device();
    // Trailer: what a whole file ends with, when its format has such an end
    // (a PDF's "%%EOF"): a writer that stopped early is not taken for done.
    bool Commit(QByteArrayView trailer = {});
    void Discard();

    const QString &Target() const { return m_target; }
    const QString &Error() const { return m_error; }

private:
    bool Fail(const QString &cause);

    class Sink;
    QString m_target;
    QByteArray m_part; // as the system names it, which a cut name need not decode
    QString m_error;
    std::unique_ptr<Sink> m_device;
};

// The system's own words for an error number ("No space left on device").
QString SystemError(int error);

// Bytes written whole to Target, or not at all (see PartFile); false with
// the cause in Cause.
bool WriteWholeFile(const QString &target, const QByteArray &bytes, QString &cause);
