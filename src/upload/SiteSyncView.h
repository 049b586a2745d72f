#pragma once

// What the site synchronisation shows while it runs, and to whom it says it. The upload screen is
// the view of its runs: it shows the progress on its own controls, repaints itself while the rows
// go, and shows the engine's messages. An engine given no view shows its messages through the
// dialog seam and nothing of its progress.

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace upload {

// What a run did with the rows it was given: how many the site took (and were marked), and how many
// were held back for the next run because a file of theirs was not sent, with why the last of
// those was held back (the server's or the file's message), and how many files were not sent;
// leftOut names, one line each, the rows that another user deleted from the file before their turn
// (nothing of them was sent). result is what the run answered; errorText the message of its error
// (empty for 0, and for a number outside the synchronisation's range); failureShown tells that the
// run has shown that message itself.
struct SyncRunSummary
{
    int listed = 0;
    int sent = 0;
    int heldBack = 0;
    int filesNotSent = 0;
    QString heldBackReason;
    QStringList leftOut;
    long result = 0;
    QString errorText;
    bool failureShown = false;
};

class SiteSyncView
{
public:
    virtual ~SiteSyncView() = default;

    // The progress; every member may do nothing (a run without a window).
    // The transfer label, which also takes the waiting texts of AddMessage.
    virtual void showTransferText(const QString&) { }
    // The window's caption.
    virtual void showCaption(const QString&) { }
    // The progress frame's caption.
    virtual void showFrameText(const QString&) { }
    virtual void setProgressRange(int /*min*/, int /*max*/) { }
    virtual void setProgressValue(int) { }
    // "hh:mm AM/PM" when a run begins; "hh:mm:ss" spent after every question.
    virtual void showStartTime(const QString&) { }
    virtual void showTimeSpent(const QString&) { }
    // The window repaints and takes its events: after every question, around a flash card, and
    // while the run waits for the network.
    virtual void serveWindow() { }

    // The messages, with what the dialog seam takes: an alert (location, error number, text, style,
    // title), a plain message box, a failure caught by the run, a file another program holds.
    virtual int showAlert(
        const QString& /*location*/, long /*number*/, const QString& /*text*/, int /*style*/, const QString& /*title*/)
    {
        return 0;
    }
    virtual int showMessageBox(const QString& /*text*/, int /*style*/, const QString& /*title*/) { return 0; }
    virtual void reportFailure(const QString& /*location*/, const std::exception&) { }
    virtual void fileOpenedElsewhere(const QString& /*path*/) { }

    // The run has ended with this summary (its result and error text included).
    virtual void runEnded(const SyncRunSummary&) { }
};

// A view that shows the engine's messages through the dialog seam and none of its progress: the
// engine's own when it is given no view, and the base of the upload screen's.
class SiteSyncAlerts : public SiteSyncView
{
public:
    int showAlert(const QString& location, long number, const QString& text, int style, const QString& title) override;
    int showMessageBox(const QString& text, int style, const QString& title) override;
    void reportFailure(const QString& location, const std::exception& failure) override;
    void fileOpenedElsewhere(const QString& path) override;
};

// A view told by callbacks, every one optional; its messages go through the dialog seam.
struct SyncProgress : SiteSyncAlerts
{
    std::function<void(const QString&)> label; // the transfer label (and AddMessage)
    std::function<void(const QString&)> caption; // the window's caption
    std::function<void(const QString&)> frame; // the progress frame's caption
    std::function<void(int, int)> range; // minimum, maximum of the progress bar
    std::function<void(int)> value; // the progress bar's value
    std::function<void(const QString&)> startTime; // "hh:mm AM/PM" when a run begins
    std::function<void(const QString&)> timeSpent; // "hh:mm:ss" after every question

    void showTransferText(const QString& text) override { call(label, text); }
    void showCaption(const QString& text) override { call(caption, text); }
    void showFrameText(const QString& text) override { call(frame, text); }
    void setProgressRange(int min, int max) override { call(range, min, max); }
    void setProgressValue(int v) override { call(value, v); }
    void showStartTime(const QString& text) override { call(startTime, text); }
    void showTimeSpent(const QString& text) override { call(timeSpent, text); }

private:
    template <typename F, typename... A> static void call(const F& f, const A&... a)
    {
        if (f)
            f(a...);
    }
};

} // namespace upload
