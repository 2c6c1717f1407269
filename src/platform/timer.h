#pragma once
// The class library's timer: an interval, a running flag and a tick. Unlike
// QTimer, starting a timer that runs does nothing and a new interval waits
// for the next start, so a running timer keeps the period it was started with.
#include <QTimer>

class TTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;

    // The period of the next start, in milliseconds.
    void SetInterval(int ms) { m_interval = ms; }
    int Interval() const { return m_interval; }
    // Counts the period from now, unless the timer runs already.
    void Start()
    {
        if (!isActive())
            start(m_interval);
    }
    void Stop() { stop(); }
    bool Running() const { return isActive(); }

private:
    int m_interval = 1000;
};
