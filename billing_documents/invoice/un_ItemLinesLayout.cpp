/*
 * Builds the bands of an item-line page from fixed millimetre positions and hands back the pieces
 * the caller still has to fill or colour. Build works down the page: column titles, description
 * label, group heading with its shape, then one data text per column. The names and fields come
 * from the caller, while positions, formats and the blank-zero rule are fixed here. Handlers left
 * on the data texts go on calling the caller's Rows function after Build has returned.
 */
#include "un_ItemLinesLayout.h"
#include "reporting/bases/un_ReportLook.h"
#include "platform/data/DataSet.h"

namespace itemlines {

report::Label& Label(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width, bool Right,
                     bool Bold)
{
    auto& l = Band.Add<report::Label>(Name);
    l.caption = Caption;
    l.SetBounds(Left, Top, Width, 4);
    l.font = {QStringLiteral("Arial"), 8, Bold};
    // Without Right the alignment keeps the label's own default.
    if (Right)
        l.alignment = Qt::AlignRight | Qt::AlignTop;
    return l;
}

QStringList MemoLines(QString Text)
{
    // CR LF is folded first, otherwise each line but the last would end in a stray CR. Blank lines
    // between paragraphs survive as empty entries.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Splitting an empty text would give one empty line; the empty list lets callers test with
    // isEmpty whether there is anything to print.
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

TParts Build(report::Report& r, report::Region& Headings, const TNames& Names, std::function<db::DataSet&()> Rows)
{
    TParts parts;
    report::Band& head = r.PageHeader();
    // The titles sit on the headings' banner and take its font colour with it.
    const struct {
        const char* Name;
        const char* Caption;
        double Left, Width;
    } titles[] = {{"lblHeadingDescription", "Description", 1, 90},
                  {"lblHeadingQty", "Qty", 95, 20},
                  {"lblHeadingPrice", "Price", 117, 22},
                  {"lblHeadingVAT", "VAT", 141, 20},
                  {"lblHeadingTotal", "Total", 163, 21}};
    for (const auto& t : titles) {
        auto& l = Headings.Add<report::Label>(QString::fromLatin1(t.Name));
        l.caption = QString::fromLatin1(t.Caption);
        l.SetBounds(t.Left, 1, t.Width, 4);
        l.font = {QStringLiteral("Arial"), 8, false};
        // Only the description starts at 1. The other titles are right-aligned so that they end
        // where their figures do, Qty for instance at 95 + 20 = 115.
        if (t.Left > 1)
            l.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // Starts at 5.5, just under the titles, which end at 1 + 4 = 5. The band's height of 10 leaves
    // room for one line, and stretch is on for more.
    parts.Description = &Label(head, QString::fromLatin1(Names.Description), QString(), 1, 5.5, 183);
    head.height = 10;
    head.stretch = true;
    report::Group& group = r.AddGroup(QString::fromLatin1(Names.Group));
    // The group breaks when the field's value changes from one row to the next, so the rows must
    // be sorted or grouped by it.
    group.breakField = QString::fromLatin1(Names.GroupField);
    group.Header().height = 5;
    parts.GroupShape = &group.Header().Add<report::Shape>(QStringLiteral("ppShapeGroupHeader"));
    // The bar covers 0.3 to 4.7 and the heading text added next 0.5 to 4.5, so the text stays
    // inside it.
    parts.GroupShape->SetBounds(0, 0.3, 184.6, 4.4);
    parts.GroupShape->brushColor = rptlook::MediumGrey();
    auto& heading = group.Header().Add<report::DataText>(QString::fromLatin1(Names.GroupText));
    heading.fieldName = QString::fromLatin1(Names.GroupField);
    heading.SetBounds(1, 0.5, 182, 4);
    heading.font = {QStringLiteral("Arial"), 8, true};
    report::Band& detail = r.Detail();
    const struct {
        double Left, Width;
        const char* Format;
        bool BlankZero;
    } columns[] = {{3, 90, "", false}, {95, 20, "#,##0", true}, {117, 22, "#,##0.00", true}, {141, 20, "#,##0.00", true},
                   {163, 21, "#,##0.00", false}};
    // Columns are matched by position: entry i here gives place and format to Names.Columns[i].
    // Both have five entries, and an added column needs one in each, plus a title above.
    for (size_t i = 0; i < std::size(columns); ++i) {
        const auto& c = columns[i];
        auto& t = detail.Add<report::DataText>(QString::fromLatin1(Names.Columns[i].first));
        t.fieldName = QString::fromLatin1(Names.Columns[i].second);
        t.SetBounds(c.Left, 0.3, c.Width, 4);
        t.font = {QStringLiteral("Arial"), 8, false};
        t.displayFormat = QString::fromLatin1(c.Format);
        if (c.Left > 3)
            t.alignment = Qt::AlignRight | Qt::AlignTop;
        // The description and the total are not blanked, so a line total of zero still prints as
        // 0.00.
        if (c.BlankZero) {
            // The handler runs while the page prints, long after this loop, so it captures its own
            // copies of the field name and of Rows; references to these locals would be dangling
            // by then.
            const QString field = t.fieldName;
            t.OnGetText = [Rows, field](QString& Text) {
                db::DataSet& rows = Rows();
                // The raw value is tested, not the formatted text: 0.001 still prints as 0.00.
                // With closed rows the text is left as it is.
                if (rows.Active() && rows.FieldByName(field).AsFloat() == 0)
                    Text.clear();
            };
        }
        parts.DetailTexts.push_back(&t);
    }
    detail.height = 4.6;
    return parts;
}

} // namespace itemlines
