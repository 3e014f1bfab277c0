/*
 * Connects the tool bar host and the exam media session in both directions. The constructor joins
 * the host's signals to the session, most of them through a filter that drops them while the exam
 * page is not shown, and then registers this object as the session's tool bar. Calls from the
 * session go through the overrides to the host, and do nothing once the host is gone.
 */
#include "modules/clinic/ClinicExamToolBarAdapter.h"

#include "exam_views/ExamMediaSession.h"
#include "modules/clinic/ClinicMediaToolHost.h"

namespace {

// The tool bar is shared with the capture page: an action reaches the exam
// session only while the exam page is shown, so a Save or a TBUT on the
// capture page leaves a still or video open on the exam page alone.
template <typename... Args, typename... Params>
void forward(ClinicMediaToolHost* host, void (ClinicMediaToolHost::*signal)(Args...), ExamMediaSession* session,
             void (ExamMediaSession::*method)(Params...))
{
    // The session is the context object, so the connection ends when either side is destroyed and
    // the captured pointer is not used after that. The page is asked at each signal, not when
    // connecting.
    QObject::connect(host, signal, session, [session, method](Args... args) {
        if (session->isPageShown())
            (session->*method)(args...);
    });
}

}  // namespace

ClinicExamToolBarAdapter::ClinicExamToolBarAdapter(ClinicMediaToolHost* toolHost, ExamMediaSession* session,
                                                   QObject* parent)
    : QObject(parent)
    , m_toolHost(toolHost)
    , m_session(session)
{
    if (!toolHost || !session)
        return;
    using Host = ClinicMediaToolHost;
    using Session = ExamMediaSession;
    // The tool and colour chosen follow the tool bar on either page; the
    // actions reach only the page shown.
    connect(toolHost, &Host::drawingToolSelected, session, &Session::onDrawingToolSelected);
    connect(toolHost, &Host::penColorChanged, session, &Session::onPenColorChanged);
    // Not filtered by page: the host sends its volume when it switches to the video tools, and the
    // session has to receive that value whichever page is current.
    connect(toolHost, &Host::volumeChanged, session, &Session::onVolumeChanged);
    forward(toolHost, &Host::undoRequested, session, &Session::onUndoRequested);
    forward(toolHost, &Host::redoRequested, session, &Session::onRedoRequested);
    forward(toolHost, &Host::saveRequested, session, &Session::onSaveRequested);
    forward(toolHost, &Host::uploadRequested, session, &Session::onUploadRequested);
    forward(toolHost, &Host::downloadRequested, session, &Session::onDownloadRequested);
    forward(toolHost, &Host::playRequested, session, &Session::onPlayRequested);
    forward(toolHost, &Host::pauseRequested, session, &Session::onPauseRequested);
    forward(toolHost, &Host::seekRequested, session, &Session::onSeekRequested);
    forward(toolHost, &Host::tbutRecorded, session, &Session::onTbutRecorded);
    forward(toolHost, &Host::gradePanelToggled, session, &Session::onGradePanelToggled);
    forward(toolHost, &Host::meiboRescaleRequested, session, &Session::onMeiboRescaleRequested);
    // Either choice leads to the same argumentless call; the session can read both codes back
    // through currentOculusCode() and currentEyelidCode().
    for (auto changed : {&Host::oculusIndexChanged, &Host::eyelidIndexChanged}) {
        connect(toolHost, changed, session, [session](int) {
            if (session->isPageShown())
                session->onMetadataChoiceChanged();
        });
    }
    // Done last, when m_toolHost and the connections are in place, so that calls the session makes
    // in reply already work.
    session->setToolBar(this);
}

ClinicExamToolBarAdapter::~ClinicExamToolBarAdapter()
{
    // A session destroyed first has made the pointer null; one that lives on must not keep a
    // pointer to this object.
    if (m_session)
        m_session->setToolBar(nullptr);
}

// The do-while form makes the expansion one statement that takes the semicolon after it.
#define WITH_HOST(call) \
    do { \
        if (m_toolHost) \
            m_toolHost->call; \
    } while (false)

// The host answers with gradePanelToggled(false), which comes back to the session while its page
// is shown, so the session is entered again from inside this call.
void ClinicExamToolBarAdapter::closeGradePanel() { WITH_HOST(closeGradePanel()); }
void ClinicExamToolBarAdapter::setMeiboScaleVisible(bool visible) { WITH_HOST(setMeiboScaleVisible(visible)); }
void ClinicExamToolBarAdapter::setMeiboRescaleMode(bool on) { WITH_HOST(setMeiboRescaleMode(on)); }
void ClinicExamToolBarAdapter::setOculusAndEyelidIndex(int oculus, int eyelid)
{
    // The host moves its boxes silently here, so writing an item's stored values does not come
    // back as a change made by the user. Its return value is dropped.
    WITH_HOST(setOculusAndEyelidIndex(oculus, eyelid));
}
void ClinicExamToolBarAdapter::setMetadataEditable(bool eye, bool eyelid) { WITH_HOST(setMetadataEditable(eye, eyelid)); }
void ClinicExamToolBarAdapter::setTransferBusy(bool busy) { WITH_HOST(setTransferBusy(busy)); }
void ClinicExamToolBarAdapter::setSaveAvailable(bool available) { WITH_HOST(setSaveAvailable(available)); }
void ClinicExamToolBarAdapter::setSaveBlocked(bool blocked) { WITH_HOST(setSaveBlocked(blocked)); }
void ClinicExamToolBarAdapter::setPlaying(bool playing) { WITH_HOST(setPlaying(playing)); }
void ClinicExamToolBarAdapter::setVideoDuration(qint64 ms) { WITH_HOST(setVideoDuration(ms)); }
void ClinicExamToolBarAdapter::setVideoPosition(int percent, qint64 ms) { WITH_HOST(setVideoPosition(percent, ms)); }
void ClinicExamToolBarAdapter::setTbutEnabled(bool enabled) { WITH_HOST(setTbutEnabled(enabled)); }
void ClinicExamToolBarAdapter::finishTbut() { WITH_HOST(finishTbut()); }
void ClinicExamToolBarAdapter::showTbutResult(qint64 at, qint64 ms) { WITH_HOST(showTbutResult(at, ms)); }
void ClinicExamToolBarAdapter::resetTbut() { WITH_HOST(resetTbut()); }

#undef WITH_HOST

QString ClinicExamToolBarAdapter::currentOculusCode() const
{
    // An empty code is also what the host gives when no eye is chosen.
    return m_toolHost ? m_toolHost->currentOculusCode() : QString();
}

QString ClinicExamToolBarAdapter::currentEyelidCode() const
{
    return m_toolHost ? m_toolHost->currentEyelidCode() : QString();
}

int ClinicExamToolBarAdapter::currentDrawingTool() const
{
    // Zero is the host's own answer when no tool is checked.
    return m_toolHost ? m_toolHost->currentDrawingTool() : 0;
}
