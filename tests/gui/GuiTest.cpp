// The Gui hub: its widgets, its eight events and the scale handle's reports.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofEvent.h"
#include "ofMouseEventArgs.h"
#include "ofRectangle.h"

#include "GlTestWindow.h"
#include "TestMedia.h"
#include "gui/Gui.h"
#include "media/MediaServer.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceType.h"

namespace {

using ofx::velmora::BaseSurface;
using ofx::velmora::Gui;
using ofx::velmora::GuiBackgroundEvent;
using ofx::velmora::GuiBaseWidget;
using ofx::velmora::GuiEvent;
using ofx::velmora::GuiJointEvent;
using ofx::velmora::GuiSurfaceEvent;
using ofx::velmora::GuiWidgetEvent;

/// Listens to one of the hub's events at the system's priority while it lives
/// and keeps what it heard, with the sender.
template <typename Record>
class Recorder {
public:
    // Holds a reference to the event, not a copy, so the event must outlive the recorder. The
    // hub's events do, because the hub is one instance that stays between tests.
    explicit Recorder(ofEvent<Record>& event) : event(event) {
        ofAddListener(event, this, &Recorder::onEvent, 200);
    }
    // Takes off the same listener, method and priority that the constructor registered. Without
    // this the hub would go on calling a destroyed recorder in later tests.
    ~Recorder() { ofRemoveListener(event, this, &Recorder::onEvent, 200); }
    // The registration is tied to this object's address, so a copy would never hear the event
    // itself.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Both vectors grow together, so senders[i] belongs to records[i]. The record is copied
    // because the notifier's own record may be gone by the time the test looks at it.
    void onEvent(const void* sender, Record& record) {
        senders.push_back(sender);
        records.push_back(record);
    }

    std::vector<const void*> senders;
    std::vector<Record> records;

private:
    ofEvent<Record>& event;
};

// The scroll values are non-zero and differ from each other, so a record that loses or swaps them
// fails expectSameMouse.
ofMouseEventArgs mouse(ofMouseEventArgs::Type type, float x, float y, int button = 0) {
    ofMouseEventArgs args(type, x, y, button, 0);
    args.scrollX = 1.5f;
    args.scrollY = -2.5f;
    return args;
}

void expectSameMouse(const ofMouseEventArgs& expected, const ofMouseEventArgs& actual) {
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.button, actual.button);
    EXPECT_FLOAT_EQ(expected.scrollX, actual.scrollX);
    EXPECT_FLOAT_EQ(expected.scrollY, actual.scrollY);
    EXPECT_EQ(expected.modifiers, actual.modifiers);
}

TEST(Gui, InstanceIsOneHubWithStableDistinctWidgets) {
    Gui* gui = Gui::instance();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui, Gui::instance());

    // Stored as const void* so that widgets of different classes fit in one list and are compared
    // by address alone.
    const std::vector<const void*> widgets = {
        gui->getScaleWidget(),         gui->getLayerPanelWidget(),       gui->getSurfaceHighlightWidget(),
        gui->getTextureHighlightWidget(), gui->getTextureEditorWidget(), gui->getProjectionEditorWidget(),
        gui->getSourcesEditorWidget()};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_NE(widgets[i], nullptr);
        // Starting at i + 1 compares each pair once and never a widget with itself: 21 pairs for
        // the seven widgets.
        for (std::size_t j = i + 1; j < widgets.size(); ++j) EXPECT_NE(widgets[i], widgets[j]);
    }
    EXPECT_EQ(gui->getScaleWidget(), Gui::instance()->getScaleWidget());
    EXPECT_EQ(gui->getSourcesEditorWidget(), Gui::instance()->getSourcesEditorWidget());
}

TEST(Gui, JointNotificationsCarryTheMouseRecordAndIndexFromTheHub) {
    Gui* gui = Gui::instance();
    // Ties each event to the hub method that must fire it, through a pointer to member, so one
    // loop body covers all three kinds.
    struct Row {
        const char* name;
        ofEvent<GuiJointEvent>* event;
        void (Gui::*notify)(ofMouseEventArgs&, int);
        ofMouseEventArgs::Type type;
    };
    const Row rows[] = {
        {"pressed", &gui->jointPressedEvent, &Gui::notifyJointPressed, ofMouseEventArgs::Pressed},
        {"released", &gui->jointReleasedEvent, &Gui::notifyJointReleased, ofMouseEventArgs::Released},
        {"dragged", &gui->jointDraggedEvent, &Gui::notifyJointDragged, ofMouseEventArgs::Dragged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so it starts empty and is unregistered before the next row. The
        // expected count is therefore one each time.
        Recorder<GuiJointEvent> heard(*row.event);
        // Button 2 and joint index 3 differ, so a mix-up of the two integers would show.
        ofMouseEventArgs args = mouse(row.type, 12.0f, 34.0f, 2);
        (gui->*row.notify)(args, 3);
        // An ASSERT, because the lines below read element 0, which does not exist if nothing was
        // heard.
        ASSERT_EQ(heard.records.size(), 1u);
        expectSameMouse(args, heard.records[0].args);
        EXPECT_EQ(heard.records[0].jointIndex, 3);
        EXPECT_EQ(heard.senders[0], gui);
    }
}

TEST(Gui, SurfaceAndBackgroundNotificationsReachOnlyTheirOwnEvent) {
    Gui* gui = Gui::instance();
    Recorder<GuiSurfaceEvent> pressed(gui->surfacePressedEvent);
    Recorder<GuiSurfaceEvent> released(gui->surfaceReleasedEvent);
    Recorder<GuiSurfaceEvent> dragged(gui->surfaceDraggedEvent);
    Recorder<GuiBackgroundEvent> background(gui->backgroundPressedEvent);
    // Nothing here notifies a joint, so this recorder must stay empty. It catches a surface or
    // background notification that also fires a joint event.
    Recorder<GuiJointEvent> joints(gui->jointPressedEvent);

    // The hub never looks at the surface; any address stands for one here.
    int stand = 0;
    BaseSurface* surface = reinterpret_cast<BaseSurface*>(&stand);

    // Each of the four notifications has its own coordinates, so a record delivered to the wrong
    // event fails the comparison even where the counts still match.
    ofMouseEventArgs press = mouse(ofMouseEventArgs::Pressed, 5.0f, 6.0f);
    gui->notifySurfacePressed(press, surface);
    ofMouseEventArgs release = mouse(ofMouseEventArgs::Released, 7.0f, 8.0f);
    gui->notifySurfaceReleased(release, surface);
    ofMouseEventArgs drag = mouse(ofMouseEventArgs::Dragged, 9.0f, 10.0f);
    gui->notifySurfaceDragged(drag, surface);
    ofMouseEventArgs backgroundPress = mouse(ofMouseEventArgs::Pressed, 11.0f, 12.0f, 1);
    gui->notifyBackgroundPressed(backgroundPress);

    ASSERT_EQ(pressed.records.size(), 1u);
    ASSERT_EQ(released.records.size(), 1u);
    ASSERT_EQ(dragged.records.size(), 1u);
    ASSERT_EQ(background.records.size(), 1u);
    EXPECT_TRUE(joints.records.empty());

    EXPECT_EQ(pressed.records[0].surface, surface);
    expectSameMouse(press, pressed.records[0].args);
    EXPECT_EQ(released.records[0].surface, surface);
    expectSameMouse(release, released.records[0].args);
    EXPECT_EQ(dragged.records[0].surface, surface);
    expectSameMouse(drag, dragged.records[0].args);
    expectSameMouse(backgroundPress, background.records[0].args);
    EXPECT_EQ(background.senders[0], gui);
}

TEST(Gui, ScaleWidgetReportBecomesGuiEventCarryingTheWidget) {
    Gui* gui = Gui::instance();
    Recorder<GuiEvent> heard(gui->guiEvent);

    GuiWidgetEvent report;
    report.args = mouse(ofMouseEventArgs::Dragged, 100.0f, 200.0f);
    // Fires the widget's own event directly, with no mouse on the handle and no surface selected.
    // This tests just the forwarding step: the report sets only the mouse arguments, so the widget
    // in the heard record is filled in on the way through the hub.
    ofNotifyEvent(gui->getScaleWidget()->widgetEvent, report, gui->getScaleWidget());

    ASSERT_EQ(heard.records.size(), 1u);
    expectSameMouse(report.args, heard.records[0].args);
    EXPECT_EQ(heard.records[0].widget, static_cast<GuiBaseWidget*>(gui->getScaleWidget()));
    EXPECT_EQ(heard.senders[0], gui);
}

/// The hub's mouse operations drive the scale handle, whose reports come back
/// through `guiEvent`.
class GuiScaleHandle : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        velmora_test::GlWindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before anything that needs the window is built.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        // Every external folder points to a path inside the temporary folder, so what is mounted
        // on the machine cannot affect the tests.
        ofx::velmora::MediaServer::ExternalFolders none;
        none.boot = data.path() + "no-boot/";
        none.usb0 = none.usb1 = none.usb2 = none.usb3 = data.path() + "no-usb/";
        mediaServer = std::make_unique<ofx::velmora::MediaServer>(none);
        manager = std::make_unique<ofx::velmora::SurfaceManager>();
        manager->setMediaServer(mediaServer.get());
        manager->createPreset();
        surface = ofx::velmora::SurfaceFactory::instance()->createSurface(ofx::velmora::SurfaceType::Quad);
        // From here the manager deletes the surface; the fixture's raw pointer only refers to it.
        manager->addSurface(surface);
    }
    // Runs before the fixture's members are destroyed, so the manager still exists while the
    // widget is detached from it.
    void TearDown() override {
        // The hub outlives this test's manager.
        Gui::instance()->getScaleWidget()->setSurfaceManager(nullptr);
    }

    // Members are destroyed in reverse order: the manager first, then the media server it points
    // to, and the temporary folder last. Keep this order of declaration.
    velmora_test::TemporaryDataFolder data;
    std::unique_ptr<ofx::velmora::MediaServer> mediaServer;
    std::unique_ptr<ofx::velmora::SurfaceManager> manager;
    BaseSurface* surface = nullptr;
};

TEST_F(GuiScaleHandle, PressDragAndReleaseOnTheHandleEachReachGuiEvent) {
    Gui* gui = Gui::instance();
    manager->selectSurface(surface);
    gui->getScaleWidget()->setSurfaceManager(manager.get());
    // Called after the surface is selected and the manager set, since the handle takes its place
    // from the selected surface's bounding box.
    gui->getScaleWidget()->update();

    const ofRectangle box = surface->getBoundingBox();
    // The handle sits at the box's top right corner, as y grows downwards.
    const float handleX = box.x + box.width;
    const float handleY = box.y;
    // Stops here if the handle is elsewhere; otherwise the press would miss it and the count of
    // reports below would fail with no hint of the reason.
    ASSERT_TRUE(gui->getScaleWidget()->inside(handleX, handleY));

    Recorder<GuiEvent> heard(gui->guiEvent);
    ofMouseEventArgs press = mouse(ofMouseEventArgs::Pressed, handleX, handleY);
    gui->onMousePressed(press);
    // Right by 40 and up by 30, which leads outwards from the top right corner.
    ofMouseEventArgs drag = mouse(ofMouseEventArgs::Dragged, handleX + 40.0f, handleY - 30.0f);
    gui->onMouseDragged(drag);
    ofMouseEventArgs release = mouse(ofMouseEventArgs::Released, handleX + 40.0f, handleY - 30.0f);
    gui->onMouseReleased(release);

    ASSERT_EQ(heard.records.size(), 3u);
    const ofMouseEventArgs::Type types[] = {ofMouseEventArgs::Pressed, ofMouseEventArgs::Dragged,
                                            ofMouseEventArgs::Released};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(heard.records[i].args.type, types[i]);
        EXPECT_EQ(heard.records[i].widget, static_cast<GuiBaseWidget*>(gui->getScaleWidget()));
    }
    EXPECT_FLOAT_EQ(heard.records[1].args.x, handleX + 40.0f);
    EXPECT_FLOAT_EQ(heard.records[1].args.y, handleY - 30.0f);
    // The drag moved the pointer away from the centre, so the handle stands for a larger scale.
    EXPECT_GT(gui->getScaleWidget()->getScale(), 1.0f);
}

TEST_F(GuiScaleHandle, MouseOffTheHandleOrWithoutSelectionReportsNothing) {
    Gui* gui = Gui::instance();
    gui->getScaleWidget()->setSurfaceManager(manager.get());
    // Listens through both halves of the test, so the single check at the end covers the case
    // without a selection and the case of a missed handle.
    Recorder<GuiEvent> heard(gui->guiEvent);

    // Nothing selected: even a press on the square where the handle sits is ignored.
    ofMouseEventArgs atOrigin = mouse(ofMouseEventArgs::Pressed, 10.0f, 10.0f);
    gui->onMousePressed(atOrigin);
    ofMouseEventArgs release = mouse(ofMouseEventArgs::Released, 10.0f, 10.0f);
    gui->onMouseReleased(release);

    manager->selectSurface(surface);
    gui->getScaleWidget()->update();
    ofMouseEventArgs away = mouse(ofMouseEventArgs::Pressed, 500.0f, 400.0f);
    gui->onMousePressed(away);
    // Follows a press that missed the handle, so there is no grab for this drag to continue.
    ofMouseEventArgs drag = mouse(ofMouseEventArgs::Dragged, 520.0f, 420.0f);
    gui->onMouseDragged(drag);
    gui->onMouseReleased(release);

    EXPECT_TRUE(heard.records.empty());
}

} // namespace

namespace {

TEST_F(GuiScaleHandle, WidgetsLetGoOfASurfaceTheManagerDeletes) {
    Gui* gui = Gui::instance();
    manager->selectSurface(surface);
    ofx::velmora::TextureEditorWidget* textureEditor = gui->getTextureEditorWidget();
    ofx::velmora::ProjectionEditorWidget* vertexEditor = gui->getProjectionEditorWidget();
    textureEditor->setSurface(surface);
    vertexEditor->setSurfaceManager(manager.get());
    vertexEditor->createJoints();
    // These two checks make sure both editors really hold something first; otherwise the null and
    // empty results after the removal would prove nothing. A quad gives four joints, one for each
    // corner.
    ASSERT_EQ(textureEditor->getSurface(), surface);
    ASSERT_EQ(vertexEditor->getJoints().size(), 4u);

    // The fixture's surface pointer dangles after this call and must not be used again in this
    // test.
    manager->removeSurface(); // deletes the top surface, the quad

    EXPECT_EQ(textureEditor->getSurface(), nullptr);
    EXPECT_TRUE(textureEditor->getJoints()->empty());
    EXPECT_TRUE(vertexEditor->getJoints().empty());
    EXPECT_EQ(manager->getSelectedSurface(), nullptr);
    // TearDown detaches only the scale widget. The projection editor belongs to the hub too, so it
    // must be detached here or it would keep a pointer to a destroyed manager.
    vertexEditor->setSurfaceManager(nullptr);
}

} // namespace
