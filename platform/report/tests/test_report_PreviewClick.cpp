// What the preview finds under a click: the topmost drawing, lines within
// half a millimetre, nothing on an empty spot; the signal a click raises.
#include "platform/report/report_Preview.h"
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Sets what a hit needs, the kind, the name and the box in millimetres (left, top, width, height),
// and leaves the rest at its defaults.
DrawCommand Drawn(DrawKind Kind, const QString& Name, QRectF Rect)
{
    DrawCommand c;
    c.kind = Kind;
    c.objectName = Name;
    c.rect = Rect;
    return c;
}

TEST(PreviewClick, TheTopmostDrawingUnderThePointAnswers)
{
    Document doc;
    doc.pages.resize(2);
    // The band comes first and the label after it, so where they overlap the later drawing must
    // answer.
    doc.pages[0].commands = {Drawn(DrawKind::Rect, "band", {10, 10, 100, 50}), Drawn(DrawKind::Text, "label", {20, 20, 30, 5}),
                             Drawn(DrawKind::Line, "rule", {10, 70, 100, 0})};
    doc.pages[1].commands = {Drawn(DrawKind::Text, "second", {0, 0, 210, 297})};
    PreviewWidget preview;
    EXPECT_EQ(preview.CommandAt({20, 20}), nullptr);   // no document
    preview.SetDocument(doc);
    const struct {
        QPointF At;
        const char* Name;   // empty: nothing
    } cases[] = {{{25, 22}, "label"}, {{60, 40}, "band"}, {{60, 70.4}, "rule"}, {{60, 69.6}, "rule"},
                 {{60, 70.6}, ""},    {{5, 5}, ""},       {{109, 59}, "band"}};
    // The rule lies at y = 70 with no height: 70.4 and 69.6 are 0.4 mm off and hit, 70.6 is 0.6 mm
    // off and misses. The band ends at 110 by 60, so (109, 59) is just inside.
    for (const auto& c : cases) {
        const DrawCommand* hit = preview.CommandAt(c.At);
        EXPECT_EQ(hit ? hit->objectName : QString(), QString::fromLatin1(c.Name)) << c.At.x() << "," << c.At.y();
    }
    // The point (5, 5) found nothing on the first page, so a hit shows that the lookup follows the
    // page in view.
    preview.NextPage();
    ASSERT_NE(preview.CommandAt({5, 5}), nullptr);
    EXPECT_EQ(preview.CommandAt({5, 5})->objectName, QStringLiteral("second"));
}

TEST(PreviewClick, ALeftClickOnADrawingRaisesItsCommand)
{
    Document doc;
    doc.pages.resize(1);
    doc.pages[0].commands = {Drawn(DrawKind::Text, "label", {20, 20, 30, 5})};
    PreviewWidget preview;
    preview.resize(800, 1100);
    preview.SetDocument(doc);
    preview.show();   // clicks reach shown widgets only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.Zoom100Percent();
    QWidget* sheet = preview.findChild<QScrollArea*>()->widget();
    // The sheet shows a page 210 mm wide, so this ratio turns millimetres into the widget's pixels
    // at whatever zoom is set.
    const double pxPerMm = sheet->width() / 210.0;
    std::vector<std::pair<int, QString>> clicked;
    QObject::connect(&preview, &PreviewWidget::DrawCommandClicked,
                     [&](int Page, const DrawCommand& Command) { clicked.emplace_back(Page, Command.objectName); });
    // Neither a right click on the label nor a left click on an empty spot may raise the signal.
    QTest::mouseClick(sheet, Qt::RightButton, {}, (QPointF(25, 22) * pxPerMm).toPoint());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, (QPointF(5, 5) * pxPerMm).toPoint());
    EXPECT_TRUE(clicked.empty());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, (QPointF(25, 22) * pxPerMm).toPoint());
    ASSERT_EQ(clicked.size(), 1u);
    // The signal counts pages from 1, while doc.pages counts from 0.
    EXPECT_EQ(clicked[0], std::make_pair(1, QStringLiteral("label")));
}

} // namespace
