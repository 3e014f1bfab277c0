"""The examiner's walk through the miniature clinic, driven through the test
control channel of TessaraTestHost; writes a picture of every window and page
on the way into OUT_DIR. Run by scripts/screenshot tour, not by hand:
    screenshot-tour.py OUT_DIR LOCALE PASSWORD TRANSLATIONS.ts
A step that cannot be reached is named on stderr and the walk goes on; the
exit status says how many were missed."""
import datetime
import json
import os
import socket
import sys
import time
import urllib.request
import xml.etree.ElementTree as ElementTree

out_dir, locale, password, ts_file = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)
missed = []

# Menu entries and buttons are found by the text they show, which is the
# translation in the language of this run.
translations = {}
if not locale.startswith("en"):
    for message in ElementTree.parse(ts_file).getroot().iter("message"):
        source, translation = message.find("source"), message.find("translation")
        if source is not None and translation is not None and translation.text:
            translations.setdefault(source.text, translation.text)


def t(text):
    return translations.get(text, text)


def connect():
    for _ in range(300):
        try:
            s = socket.socket(socket.AF_UNIX)
            s.connect(os.environ["TESSARA_TEST_CONTROL_SOCKET"])
            return s.makefile("rw", encoding="utf-8")
        except OSError:
            time.sleep(0.1)
    sys.exit("screenshot: Tessara opened no control channel")


channel = connect()


def camera(**command):
    """An order to the camera simulator over its control socket."""
    s = socket.socket(socket.AF_UNIX)
    s.connect(os.environ["TESSARA_CAMERA_CONTROL"])
    stream = s.makefile("rw", encoding="utf-8")
    stream.write(json.dumps(command) + "\n")
    stream.flush()
    reply = json.loads(stream.readline())
    s.close()
    return reply


def server(method, path, body=None, token=None):
    """A call to the local server's REST interface (docs/quor-server.md)."""
    request = urllib.request.Request(os.environ["TESSARA_SERVER_URL"] + "/" + path, method=method,
                                     data=json.dumps(body).encode() if body is not None else None)
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read())["data"]


def send(**command):
    channel.write(json.dumps(command, ensure_ascii=False) + "\n")
    channel.flush()
    return json.loads(channel.readline())


def windows():
    return send(cmd="windows")["windows"]


def names():
    return [w["objectName"] or w["class"] for w in windows()] + [w["class"] for w in windows()]


def wait_for(name, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if name in names():
            return True
        time.sleep(0.1)
    return False


def must(reply, what):
    if not reply.get("ok"):
        raise RuntimeError("%s: %s" % (what, reply.get("error")))
    return reply


def click(path):
    must(send(cmd="click", path=path), path)
    time.sleep(0.4)


def grab(name, path="screen"):
    time.sleep(0.8)
    file = os.path.join(out_dir, name + ".png")
    if path == "screen":
        top = [w for w in windows() if w["objectName"] == "MainView" or w["class"] == "LoginWidget"]
        path = (top[0]["objectName"] or top[0]["class"]) if top else "MainView"
    must(send(cmd="grab", path=path, file=file), "picture " + name)


def answer_boxes(button="btnOk"):
    for _ in range(5):
        boxes = [w for w in windows() if w["class"] == "CommonMessageBox"]
        if not boxes:
            return
        send(cmd="click", path="CommonMessageBox/" + button)
        time.sleep(0.6)


def close_windows():
    """Closes every window but the main one, as a user would."""
    for _ in range(6):
        others = [w for w in windows() if w["class"] not in ("MainView", "LoginWidget")]
        if not others:
            return
        w = others[0]
        name = w["objectName"] or w["class"]
        for button in ("closeButton", "btnClose", "btnCancel", "cancelButton"):
            if send(cmd="find", path=name + "/" + button).get("found"):
                if send(cmd="click", path=name + "/" + button).get("ok"):
                    break
        else:
            send(cmd="key", path=name, key="Escape")
        time.sleep(0.6)


def menu(button, item):
    click("MainView/" + button)
    wait_for("TitleToolTips", 3)
    click("TitleToolTips/ToolTipsItem[%s]" % t(item))
    time.sleep(1.2)


def new_window_but(known):
    for w in windows():
        name = w["objectName"] or w["class"]
        if w["class"] not in ("MainView", "LoginWidget", "TitleToolTips") and name != known:
            return name
    raise RuntimeError("no window opened")


def new_window():
    for w in windows():
        if w["class"] not in ("MainView", "LoginWidget", "TitleToolTips"):
            return w["objectName"] or w["class"]
    raise RuntimeError("no window opened")


def step(name):
    def run(fn):
        try:
            fn()
        except Exception as error:  # a missed picture does not end the walk
            missed.append(name)
            print("screenshot: %s not reached: %s" % (name, error), file=sys.stderr)
        finally:
            try:
                close_windows()
            except Exception:
                pass
        return fn
    return run


# --- the clinic's past ---------------------------------------------------
# A clinic that has worked for years holds examinations old enough to be
# archived; no step of today's walk can date one back, so one patient of
# three years ago is put on the server the way another workstation's sync
# would have left it.
try:
    token = server("POST", "api/v1/auth/login",
                   {"account": "Admin", "password": password, "deviceType": "tour"})["accessToken"]
    past = server("POST", "api/v1/patients", {"externalId": "P-0907", "firstName": "Jonas", "lastName": "Berg",
                                              "birthDate": "1958-03-02", "gender": "Male", "notes": ""}, token)
    then = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=3 * 365)
    server("POST", "api/v1/patients/%s/exams" % past["id"],
           {"device": "Nimbrel", "diagnosis": "", "examDate": then.strftime("%Y-%m-%dT%H:%M:%S.000Z")}, token)
except Exception as error:
    print("screenshot: the clinic's past exam was not made: %s" % error, file=sys.stderr)

# --- sign in --------------------------------------------------------------
if not wait_for("LoginWidget", 60):
    sys.exit("screenshot: no login window")
grab("login", "LoginWidget")
send(cmd="setText", path="LoginWidget/accountEdit", text="Admin")
send(cmd="setText", path="LoginWidget/passwordEdit", text=password)
send(cmd="click", path="LoginWidget/signInButton")
if not wait_for("MainView", 30):
    sys.exit("screenshot: no main window")
time.sleep(2)
answer_boxes()
grab("home")


@step("tutorial")
def _():
    click("MainView/TutorialVideoCard/tutorialVideoCover")
    time.sleep(4)
    grab("tutorial")


@step("device-binding")
def _():
    menu("btnDevices", "Device Binding")
    time.sleep(2)
    grab("device-pairing")
    for _ in range(3):
        answer_boxes()
        time.sleep(1)
    # The light module: meibography needs it bound.
    bind = send(cmd="get", path="DeviceBindingWidget/deviceTable/actionButton", property="text")
    if bind.get("value") == t("Bind"):
        click("DeviceBindingWidget/deviceTable/actionButton")
        time.sleep(3)
        answer_boxes()
    grab("device-binding", "DeviceBindingWidget")
    click("DeviceBindingWidget/tabNmb100")
    time.sleep(3)
    answer_boxes()
    grab("device-binding-camera", "DeviceBindingWidget")


@step("patient-form")
def _():
    menu("btnPatient", "New Patient")
    window = new_window()
    send(cmd="setText", path=window + "/idLineEdit", text="P-1001")
    send(cmd="setText", path=window + "/firstNameLineEdit", text="Mira")
    send(cmd="setText", path=window + "/lastNameLineEdit", text="Olsen")
    send(cmd="type", path=window + "/birthDateLineEdit", text="19800412")
    send(cmd="select", path=window + "/genderComboBox", row=1)
    grab("patient-form", window)
    click(window + "/saveButton")
    time.sleep(3)
    answer_boxes()
    grab("exam-page-new")


def illumination(row, expected):
    """Chooses the light on the tool bar, as the examiner does, and checks
    that the camera took it."""
    must(send(cmd="select", path="MainView/diffusionModeCombo", row=row), "light")
    time.sleep(2)
    answer_boxes()
    state = camera(cmd="state")["state"]["illumination"]
    if state != expected:
        raise RuntimeError("the camera shows %s light, not %s" % (state, expected))


def open_capture(kind):
    """Opens the first capture of the session strip (newest first) that is
    a "video", a "meibo" still or any "still", as the examiner picks one by
    its picture; the tool bar tells which it is."""
    rows = must(send(cmd="rows", path="MainView/CaptureSessionMediaList/listView"), "strip")["rows"]
    for row in range(len(rows)):
        if not send(cmd="select", path="MainView/CaptureSessionMediaList/listView", row=row).get("ok"):
            continue
        # The tool bar follows the opened capture.
        time.sleep(kind == "video" and 1.2 or 2)
        video = send(cmd="find", path="MainView/tbutButton").get("visible")
        image = send(cmd="find", path="MainView/btnRect").get("visible")
        meibo = image and send(cmd="find", path="MainView/btnGrade").get("visible")
        if (kind == "video" and video) or (kind == "meibo" and meibo) or (kind == "still" and image):
            return
    raise RuntimeError("no %s in the session" % kind)


@step("workspace-live")
def _():
    click("MainView/btnNavAddExam")
    wait_for("ExamDeviceSelector", 5)
    grab("exam-device", "ExamDeviceSelector")
    click("ExamDeviceSelector/btnNimbrel")
    time.sleep(8)
    answer_boxes()
    grab("workspace-live")
    # A meibography still, a diffusion still and a short recording; the
    # strip lists them newest first under the session's heading (row 0).
    illumination(2, "ir")
    click("MainView/captureImageButton")
    time.sleep(4)
    illumination(1, "diffusion")
    click("MainView/captureImageButton")
    time.sleep(4)
    click("MainView/recordButton")
    time.sleep(10)
    click("MainView/recordTimerButton")
    time.sleep(4)


@step("still-drawing-tools")
def _():
    open_capture("still")
    time.sleep(2)
    click("MainView/btnRect")
    grab("still-drawing-tools")


@step("grade-panel")
def _():
    open_capture("meibo")
    time.sleep(2)
    click("MainView/btnGrade")
    # The panel holds back its grade choice while the gland analysis runs,
    # as it does for the examiner; the channel could choose a grade all the
    # same, before the analysis that the picture is to show is there (and
    # Save Analysis is then rightly disabled).
    end = time.time() + 60
    while not send(cmd="find", path="MainView/confirmCombo").get("enabled"):
        if time.time() > end:
            raise RuntimeError("the gland analysis did not finish")
        time.sleep(0.5)
    # The test models grade with little confidence: a notice asks for
    # another picture, just after the result, and the examiner grades by
    # the reference cards.
    for _ in range(10):
        if "CommonMessageBox" in names():
            break
        time.sleep(0.3)
    answer_boxes()
    must(send(cmd="select", path="MainView/confirmCombo", row=3), "grade")
    time.sleep(0.5)
    if not send(cmd="find", path="MainView/btnSaveAnalysis").get("enabled"):
        raise RuntimeError("Save Analysis is disabled: the still has no analysis (is libKalvoret.so with its "
                           "models beside the program?)")
    grab("grade-panel")
    click("MainView/btnSaveAnalysis")
    time.sleep(3)
    answer_boxes()


@step("tbut-report")
def _():
    # TBUT is timed on the recording while it plays.
    open_capture("video")
    click("MainView/tbutButton")
    time.sleep(2.5)
    click("MainView/tbutButton")
    time.sleep(3)
    click("MainView/btnNavTbut")
    time.sleep(3)
    grab("tbut-report", "ExamTbutReport")
    click("ExamTbutReport/btnClose")


@step("examinations")
def _():
    click("MainView/btnNavExamList")
    wait_for("ExamnationList", 5)
    grab("examinations")
    must(send(cmd="select", path="ExamnationList/listView", row=0, double=True), "exam")
    time.sleep(5)
    grab("exam-page")


@step("compare")
def _():
    # Every capture of the exam ticked: compare opens as 2 x 2.
    click("MainView/examList/btnSelectAll")
    click("MainView/compareToolsButton")
    time.sleep(4)
    grab("compare-2x2")


@step("patient-report")
def _():
    click("MainView/btnNavPrint")
    time.sleep(4)
    grab("patient-report", new_window())


@step("education")
def _():
    click("MainView/btnEducation")
    time.sleep(5)
    window = new_window()
    grab("education-catalog", window)
    click(window + "/cardHost/QToolButton")
    time.sleep(6)
    grab("education-viewer")
    for name in names():
        if "Education" in name and name != window:
            grab("education-viewer-window", name)
            break


@step("data-sync")
def _():
    menu("btnDevices", "Data Sync Settings")
    window = new_window()
    grab("data-sync", window)


@step("firmware-upgrade")
def _():
    menu("btnDevices", "Firmware Upgrade")
    grab("firmware-upgrade", new_window())


@step("patient-list")
def _():
    menu("btnPatient", "Patient List")
    grab("patient-list", new_window())


@step("favorites")
def _():
    menu("btnPatient", "Favorites")
    grab("favorites", new_window())


@step("preferences")
def _():
    menu("btnSettings", "Preferences")
    window = new_window()
    grab("preferences", window)
    tree = send(cmd="tree", path=window)["widgets"]
    for entry in tree:
        if entry["objectName"].startswith("btnNav"):
            if send(cmd="click", path=window + "/" + entry["objectName"]).get("ok"):
                grab("preferences-" + entry["objectName"][6:].lower(), window)


@step("templates")
def _():
    menu("btnSettings", "Diagnostic Templates")
    grab("templates", new_window())


@step("report-settings")
def _():
    menu("btnSettings", "Report Settings")
    grab("report-settings", new_window())


@step("user-management")
def _():
    menu("btnSettings", "User Management")
    grab("user-management", new_window())


@step("ip-settings")
def _():
    menu("btnSettings", "IP Settings")
    time.sleep(3)
    grab("ip-settings", new_window())


@step("database-manager")
def _():
    menu("btnSettings", "Database Management")
    window = new_window()
    grab("database-manager", window)
    # Storage, backup, transfer and archive.
    for page, name in ((2, "backup"), (3, "transfer"), (4, "archive")):
        click("%s/btnTab%d" % (window, page))
        grab("database-manager-" + name, window)
    # The archive wizard, for the exams older than 24 months; it is left
    # before anything is archived.
    must(send(cmd="select", path=window + "/archiveMonthsCombo", row=0), "archive age")
    for _ in range(20):
        if send(cmd="find", path=window + "/btnStartArchive").get("enabled"):
            break
        time.sleep(0.5)
    grab("database-manager-archive", window)
    click(window + "/btnStartArchive")
    time.sleep(2)
    wizard = new_window_but(window)
    grab("archive-wizard", wizard)
    click("%s/QPushButton[%s]" % (wizard, t("Cancel")))


@step("data-sync-guide")
def _():
    menu("btnHelp", "Data Sync Guide")
    time.sleep(2)
    new_window()
    # The document viewer reports a frame the screen does not show it at.
    grab("data-sync-guide")


@step("help")
def _():
    menu("btnHelp", "Instruction For Use")
    time.sleep(2)
    new_window()
    grab("help")


@step("update-check")
def _():
    menu("btnHelp", "Check For Update")
    time.sleep(3)
    grab("update-check", new_window())


@step("about")
def _():
    menu("btnHelp", "About Tessara")
    grab("about", new_window())


print("screenshot: %d pictures in %s" % (len(os.listdir(out_dir)), out_dir))
if missed:
    print("screenshot: not reached: " + ", ".join(missed), file=sys.stderr)
sys.exit(min(len(missed), 100))
