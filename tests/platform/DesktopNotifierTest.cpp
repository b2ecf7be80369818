/*
 * Sends notifications over a private bus and reads back, field by field, what a recording service
 * in the desktop's place received. The service is set up before the notifier, because a request
 * made while there is none is expected to be dropped, not kept. Each row of the first test has its
 * own bus, so its count of shown notifications starts at zero.
 */
#include "DesktopNotifier.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <memory>
#include <optional>

#include "PrivateBus.h"
#include "QuietTest.h"
#include "RecordingNotifications.h"

namespace {

// Nothing may be shown: every test fails on a warning.
class DesktopNotifierTest : public QuietTest {};

// Holds an ampersand, angle brackets and quotes: a service with "body-markup" must get them as
// entities, a plain one as they stand.
const QString kBody = QStringLiteral("0 of 1 converted; kept: Tom & Jerry <live>.wav (\"x\")");

TEST_F(DesktopNotifierTest, ShowsTheBodyUnderTheProgramsName) {
    const struct {
        const char* label;
        QStringList capabilities;
        bool notifierGoesAtOnce;
        QString shownBody;
    } kCases[] = {
        {"plain text service", {"body"}, false, kBody},
        {"markup service",
         {"body", "body-markup"},
         false,
         "0 of 1 converted; kept: Tom &amp; Jerry &lt;live&gt;.wav (&quot;x&quot;)"},
        {"notifier gone before the answer", {"body"}, true, kBody},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingNotifications service(bus, c.capabilities);
        auto notifier = std::make_unique<DesktopNotifier>(bus.Client());
        notifier->Notify(kBody);
        if (c.notifierGoesAtOnce) {
            // Destroyed while the answer may still be outstanding; the notification must arrive
            // all the same.
            notifier.reset();
        }
        ASSERT_TRUE(service.WaitForShown(1));
        // The wait above is met by the first notification, so the exact count is taken only after
        // the bus has settled.
        bus.Settle();
        ASSERT_EQ(service.Shown().size(), 1);
        const ShownNotification& shown = service.Shown().front();
        EXPECT_EQ(shown.application, "Ondrix");
        EXPECT_EQ(shown.replaces, 0u);
        EXPECT_EQ(shown.icon, "org.ondrix.Ondrix");
        EXPECT_EQ(shown.summary, "Ondrix");
        EXPECT_EQ(shown.body, c.shownBody);
        EXPECT_EQ(shown.actions, QStringList());
        EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "org.ondrix.Ondrix");
        // In the desktop notification protocol -1 leaves the display time to the service.
        EXPECT_EQ(shown.timeout, -1);
    }
}

TEST_F(DesktopNotifierTest, WithoutServiceOrBusNothingHappens) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    const struct {
        const char* label;
        QDBusConnection connection;
    } kCases[] = {
        {"bus without the service", bus.Client()},
        {"no session bus", QDBusConnection(QStringLiteral("never-connected"))},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // The notifier is a temporary, gone at the end of this statement.
        DesktopNotifier(c.connection).Notify(kBody);
        bus.Settle();
    }
    // What was asked of nobody is not shown by a service that turns up later.
    RecordingNotifications service(bus, {"body"});
    bus.Settle();
    EXPECT_TRUE(service.Shown().isEmpty());
}

}  // namespace
