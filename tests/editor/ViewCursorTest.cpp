/*
 * Checks ViewCursorShape against a table of view states, each built from a selection and a few
 * flags, paired with the Qt cursor expected. The selections cover one image with corner 1 grabbed,
 * one part with corner 2, drag modes 4 and 5 on a line and an object, mode 6 on a text, a mode
 * that does not fit its kind, and two items at once. The table also covers zoom drags, the hand
 * tool, placing a part, the axis lock and tool modes.
 */
#include "editor/ViewCursor.h"
#include "model/VokSelection.h"

#include <gtest/gtest.h>

namespace
{

// The view's cursor table, row by row: the first row that holds wins.
TEST(ViewCursor, FirstMatchingRowOfTheTable)
{
    CVokSelection none;
    CVokSelection image; // one image, its corner 1 grabbed
    image.Add(image.ImageIds, 3);
    image.DragMode = 2;
    image.DragIndex = 1;
    // Empty braces give the same empty selection as default construction.
    CVokSelection group = {}; // one part, its corner 2 grabbed
    group.Add(group.GrpIds, 4);
    group.DragMode = 1;
    group.DragIndex = 2;
    CVokSelection shapeVertex;
    shapeVertex.Add(shapeVertex.LineIds, 5);
    shapeVertex.DragMode = 4;
    CVokSelection roadVertex;
    roadVertex.Add(roadVertex.ObjIds, 6);
    roadVertex.DragMode = 5;
    CVokSelection textHandle;
    textHandle.Add(textHandle.TextIds, 7);
    textHandle.DragMode = 6;
    // The copy keeps one image with corner 1 grabbed, but drag mode 4 fits shapes, so no resize
    // cursor is expected.
    CVokSelection imageAsShape = image; // a drag mode that does not fit the kind
    imageAsShape.DragMode = 4;
    // Adding a text to the single line gives two selected items, which fall back to the arrow.
    CVokSelection two = shapeVertex;
    two.Add(two.TextIds, 8);

    struct Case
    {
        const char *what;
        ViewCursorState state;
        Qt::CursorShape shape;
    };
    // Stretching defaults to on, the axis lock to 0 and the button to up; each state points at a
    // local selection that outlives the table.
    auto sel = [](const CVokSelection &s, bool stretch = true, int lock = 0, bool down = false) {
        ViewCursorState st;
        st.selection = &s;
        st.stretchMode = stretch;
        st.axisLock = lock;
        st.buttonDown = down;
        return st;
    };
    // Takes the state by value and lets a lambda set one more field, so each case stays a single
    // expression.
    auto with = [](ViewCursorState st, auto change) {
        change(st);
        return st;
    };
    // The axis lock with a value of 3 gives SizeAll only while a button is down with something
    // selected. Turning stretching off sends handle grabs to the arrow. Tool modes 11 and 49 give
    // an I-beam, while 1 and 13 give a cross.
    const Case cases[] = {
        {"range zoom", with(sel(none), [](auto &s) { s.zoomDrag = 3; }), Qt::CrossCursor},
        {"drag zoom", with(sel(none), [](auto &s) { s.zoomDrag = 1; }), Qt::SizeVerCursor},
        {"hand, held", with(sel(none, true, 0, true), [](auto &s) { s.handTool = true; }), Qt::ClosedHandCursor},
        {"hand, up", with(sel(none), [](auto &s) { s.handTool = true; }), Qt::OpenHandCursor},
        {"placing a part", with(sel(none), [](auto &s) { s.placingPart = true; }), Qt::SizeAllCursor},
        {"axis lock while dragging", sel(shapeVertex, true, 3, true), Qt::SizeAllCursor},
        {"axis lock, button up", sel(none, true, 3, false), Qt::ArrowCursor},
        {"axis lock, nothing selected", sel(none, true, 3, true), Qt::ArrowCursor},
        {"image corner 1", sel(image), Qt::SizeFDiagCursor},
        {"part corner 2", sel(group), Qt::SizeBDiagCursor},
        {"shape vertex", sel(shapeVertex), Qt::PointingHandCursor},
        {"road vertex", sel(roadVertex), Qt::PointingHandCursor},
        {"text handle", sel(textHandle), Qt::PointingHandCursor},
        {"image with a shape's drag mode", sel(imageAsShape), Qt::ArrowCursor},
        {"two selected", sel(two), Qt::ArrowCursor},
        {"stretching off", sel(image, false), Qt::ArrowCursor},
        {"stretching off, vertex", sel(shapeVertex, false), Qt::ArrowCursor},
        {"text tool", with(sel(none), [](auto &s) { s.toolMode = 11; }), Qt::IBeamCursor},
        {"decorated text tool", with(sel(none), [](auto &s) { s.toolMode = 49; }), Qt::IBeamCursor},
        {"road tool", with(sel(none), [](auto &s) { s.toolMode = 1; }), Qt::CrossCursor},
        {"output range", with(sel(none), [](auto &s) { s.toolMode = 13; }), Qt::CrossCursor},
    };
    // The case name is printed with any failure.
    for (const Case &c : cases)
        EXPECT_EQ(ViewCursorShape(c.state), c.shape) << c.what;
}

} // namespace
