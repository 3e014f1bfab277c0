/*
 * Checks the event bus behind EventManager::instance(): delivery order, duplicates, removal,
 * throwing handlers, receivers that die and posts from another thread. A test subscribes
 * Subscriber objects, posts, lets the event loop run and compares the lines the handlers left in
 * g_calls, which init() empties before each test. The bus is shared by the whole run, so a
 * listener left behind would still be registered in later tests; Subscriber therefore removes its
 * own when destroyed.
 */
#include "app/EventManager.h"
#include "support/TestMain.h"

#include <QThread>

#include <memory>
#include <stdexcept>

namespace {
QStringList g_calls;

// Records each delivery as tag:name:data, then runs the test's optional action, through which a
// test posts, throws, unsubscribes or deletes from inside a handler. The data part is empty when
// the event was posted without data.
class Subscriber : public QObject
{
    Q_OBJECT
public:
    explicit Subscriber(QString tag)
        : m_tag(std::move(tag))
    {
    }
    ~Subscriber() override
    {
        // Calls unsubscribeEvent directly, because unsubscribe() would change the list while it is
        // being walked. A test that clears the list first gets an object that dies still
        // registered.
        for (const QString& name : std::as_const(subscribed))
            unsubscribeEvent(name, this, &Subscriber::onEvent);
    }

    bool subscribe(const QString& name)
    {
        const bool added = subscribeEvent(name, this, &Subscriber::onEvent);
        // Only an accepted registration is remembered, so a refused duplicate does not lead to a
        // second removal in the destructor.
        if (added)
            subscribed.append(name);
        return added;
    }
    bool unsubscribe(const QString& name)
    {
        subscribed.removeAll(name);
        return unsubscribeEvent(name, this, &Subscriber::onEvent);
    }

    void onEvent(const QString& name, const QVariant& data)
    {
        // The line is written before the action runs, so a handler that throws still shows up in
        // g_calls.
        g_calls << QStringLiteral("%1:%2:%3").arg(m_tag, name, data.toString());
        if (action)
            action(name, data);
    }

    std::function<void(const QString&, const QVariant&)> action;
    QStringList subscribed;

private:
    QString m_tag;
};

// Runs several passes, so that an event posted by a handler during an earlier pass is delivered
// too before the test compares.
void drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
}  // namespace

class TestEventManager : public QObject
{
    Q_OBJECT
private slots:
    void init() { g_calls.clear(); }

    void deliversQueuedInSubscriptionOrder()
    {
        Subscriber a("a"), b("b");
        QVERIFY(a.subscribe("E1"));
        QVERIFY(b.subscribe("E1"));
        EventManager::instance().postEvent("E1", 7);
        QVERIFY(g_calls.isEmpty());  // never inside postEvent
        drain();
        QCOMPARE(g_calls, (QStringList{"a:E1:7", "b:E1:7"}));
    }

    void postingInsideAHandlerIsNotNested()
    {
        Subscriber a("a"), b("b");
        a.action = [](const QString& name, const QVariant&) {
            if (name == "OUTER")
                EventManager::instance().postEvent("INNER", "x");
        };
        QVERIFY(a.subscribe("OUTER"));
        QVERIFY(b.subscribe("OUTER"));
        QVERIFY(b.subscribe("INNER"));
        EventManager::instance().postEvent("OUTER", "o");
        drain();
        // Nested delivery would have put b:INNER:x ahead of b:OUTER:o, since a posts INNER before
        // b has had its turn.
        QCOMPARE(g_calls, (QStringList{"a:OUTER:o", "b:OUTER:o", "b:INNER:x"}));
    }

    void duplicateRegistrationIsRefused()
    {
        Subscriber a("a");
        QVERIFY(a.subscribe("DUP"));
        // An expected message has to be announced before the call that logs it, and the test fails
        // if it does not arrive with exactly this text.
        QTest::ignoreMessage(QtInfoMsg, "事件监听器已存在: DUP");
        QVERIFY(!subscribeEvent("DUP", &a, &Subscriber::onEvent));
        EventManager::instance().postEvent("DUP");
        drain();
        QCOMPARE(g_calls.size(), 1);
    }

    void oneMemberOnTwoNamesAndRemovalFromOne()
    {
        Subscriber a("a");
        QVERIFY(a.subscribe("N1"));
        QVERIFY(a.subscribe("N2"));
        QVERIFY(a.unsubscribe("N1"));
        EventManager::instance().postEvent("N2", 1);
        QTest::ignoreMessage(QtInfoMsg, "没有监听器处理事件: N1");
        EventManager::instance().postEvent("N1", 1);
        drain();
        QCOMPARE(g_calls, QStringList{"a:N2:1"});
    }

    void removalFailuresAreLogged()
    {
        Subscriber a("a"), b("b");
        QTest::ignoreMessage(QtInfoMsg, "移除监听器失败，事件不存在: NOPE");
        QVERIFY(!a.unsubscribe("NOPE"));
        QVERIFY(a.subscribe("ONE"));
        // The name is known here because a listens to it, but b is not among its listeners; that
        // is logged differently from the unknown name above.
        QTest::ignoreMessage(QtInfoMsg, "移除监听器失败，监听器不存在: ONE");
        QVERIFY(!b.unsubscribe("ONE"));
    }

    void throwingHandlersDoNotStopOthers()
    {
        Subscriber a("a"), b("b"), c("c");
        a.action = [](const QString&, const QVariant&) { throw std::runtime_error("boom"); };
        // An int is not a std::exception, so this one takes the path for unknown exceptions and
        // its message carries no reason text.
        b.action = [](const QString&, const QVariant&) { throw 42; };
        QVERIFY(a.subscribe("T"));
        QVERIFY(b.subscribe("T"));
        QVERIFY(c.subscribe("T"));
        QTest::ignoreMessage(QtWarningMsg, "事件处理器异常: T - boom");
        QTest::ignoreMessage(QtWarningMsg, "事件处理器未知异常: T");
        EventManager::instance().postEvent("T", "v");
        drain();
        QCOMPARE(g_calls, (QStringList{"a:T:v", "b:T:v", "c:T:v"}));
    }

    void receiverDestroyedByAnEarlierListenerIsNotCalled()
    {
        auto victim = std::make_unique<Subscriber>("victim");
        // The killer's handler deletes the victim, so the unique_ptr has to give up ownership or
        // the object would be deleted twice.
        auto* raw = victim.release();
        Subscriber killer("killer");
        killer.action = [raw](const QString&, const QVariant&) { delete raw; };
        // The killer subscribes first and so is called first; the victim is already gone when its
        // turn in the same delivery comes.
        QVERIFY(killer.subscribe("KILL"));
        QVERIFY(raw->subscribe("KILL"));
        // A subscriber that forgets to unsubscribe leaves its listener in the
        // table; the bus must still never call into the dead object.
        raw->subscribed.clear();
        EventManager::instance().postEvent("KILL");
        drain();
        QCOMPARE(g_calls, QStringList{"killer:KILL:"});
    }

    void subscriberAtTheAddressOfADeadOneIsCalled()
    {
        // Two objects in one storage slot, one after the other, as the heap
        // hands out a freed block again: the first dies without
        // unsubscribing, the second must still be registered and called.
        alignas(Subscriber) unsigned char slot[sizeof(Subscriber)];
        auto* first = new (slot) Subscriber("first");
        QVERIFY(first->subscribe("REUSE"));
        QVERIFY(first->subscribe("REUSE2"));
        first->subscribed.clear();
        // Ends the object but keeps its storage. With its list emptied just before, the destructor
        // removes neither registration from the bus.
        first->~Subscriber();

        auto* second = new (slot) Subscriber("second");
        QCOMPARE(static_cast<void*>(second), static_cast<void*>(first));
        // A listener id begins with the object's address, so the leftover entry can look like this
        // very subscriber. It must not cause a refusal as a duplicate.
        QVERIFY(second->subscribe("REUSE"));
        EventManager::instance().postEvent("REUSE", 1);
        // The dead object's entry under the other name went with it.
        QTest::ignoreMessage(QtInfoMsg, "没有监听器处理事件: REUSE2");
        EventManager::instance().postEvent("REUSE2", 2);
        drain();
        QCOMPARE(g_calls, QStringList{"second:REUSE:1"});
        // An object made by placement new is not destroyed at the end of the scope. This call also
        // unsubscribes it before the slot disappears.
        second->~Subscriber();
    }

    void listenerRemovedDuringDeliveryIsSkipped()
    {
        Subscriber a("a"), b("b");
        a.action = [&b](const QString&, const QVariant&) { b.unsubscribe("R"); };
        QVERIFY(a.subscribe("R"));
        QVERIFY(b.subscribe("R"));
        EventManager::instance().postEvent("R");
        drain();
        QCOMPARE(g_calls, QStringList{"a:R:"});
    }

    void listenerAddedDuringDeliveryWaitsForTheNextEvent()
    {
        Subscriber a("a"), late("late");
        a.action = [&late](const QString&, const QVariant&) { late.subscribe("L"); };
        QVERIFY(a.subscribe("L"));
        EventManager::instance().postEvent("L", 1);
        drain();
        // The listener added while event 1 was being delivered is not called for it; event 2 then
        // reaches both, the newcomer last.
        QCOMPARE(g_calls, QStringList{"a:L:1"});
        EventManager::instance().postEvent("L", 2);
        drain();
        QCOMPARE(g_calls, (QStringList{"a:L:1", "a:L:2", "late:L:2"}));
    }

    void postsFromOtherThreadsArriveOnTheBusThread()
    {
        Subscriber a("a");
        QThread* seenOn = nullptr;
        a.action = [&seenOn](const QString&, const QVariant&) { seenOn = QThread::currentThread(); };
        QVERIFY(a.subscribe("X"));
        QThread* worker = QThread::create([] {
            for (int i = 0; i < 3; ++i)
                EventManager::instance().postEvent("X", i);
        });
        worker->start();
        // Waiting blocks this thread's event loop, so the three posts stay queued until
        // QTRY_COMPARE below starts processing events.
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE(g_calls.size(), 3);
        QCOMPARE(g_calls, (QStringList{"a:X:0", "a:X:1", "a:X:2"}));
        QCOMPARE(seenOn, QCoreApplication::instance()->thread());
    }

    void idsDifferPerSubscriberObject()
    {
        Subscriber a("a"), b("b");
        const QString idA = eventbus_detail::listenerId<decltype(&Subscriber::onEvent)>(&a);
        const QString idB = eventbus_detail::listenerId<decltype(&Subscriber::onEvent)>(&b);
        QVERIFY(idA != idB);
        // The id starts with the object's address in decimal and an underscore, which keeps apart
        // two objects that register the same member. With equal ids, b would be refused as a
        // duplicate below.
        QVERIFY(idA.startsWith(QString::number(reinterpret_cast<quintptr>(&a)) + "_"));
        QVERIFY(a.subscribe("ORDER"));
        QVERIFY(b.subscribe("ORDER"));
        EventManager::instance().postEvent("ORDER");
        drain();
        QCOMPARE(g_calls, (QStringList{"a:ORDER:", "b:ORDER:"}));
    }
};

TESSARA_TEST_MAIN(TestEventManager)
#include "test_event_manager.moc"
