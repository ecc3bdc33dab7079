/*
 * Checks the string list through its visible results: item order, returned indexes, error texts
 * and the text forms it reads and writes. Most tests build a small list, change it step by step
 * and compare the items joined by bars, so the later expectations in a test depend on the earlier
 * calls. Sorting, duplicate handling and case sensitivity are switched on the same list to show
 * how they interact. The last tests follow which list frees the attached objects and how often the
 * change callback fires.
 */
#include "platform/rtl/StringList.h"

#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rtl;

namespace {

// Empty items show as neighbouring bars, "x||y". An empty list and a list of one empty string both
// give "", so Count has to tell them apart.
QString Joined(const TStringList& l) { return l.ToQStringList().join('|'); }

} // namespace

TEST(TStringList, SortedInsertAndDuplicates)
{
    TStringList l;
    l.SetSorted(true);
    EXPECT_EQ(l.Add("pear"), 0);
    EXPECT_EQ(l.Add("Apple"), 0);
    EXPECT_EQ(l.Add("fig"), 1);
    EXPECT_EQ(l.Add("APPLE"), 0);                      // dupIgnore: the index of the one there
    EXPECT_EQ(Joined(l), "Apple|fig|pear");
    int index = -1;
    EXPECT_TRUE(l.Find("FIG", index));
    EXPECT_EQ(index, 1);
    // On a miss Find leaves the place where the text would go: "grape" sorts after "fig" at 1, so
    // the index is 2.
    EXPECT_FALSE(l.Find("grape", index));
    EXPECT_EQ(index, 2);
    l.Duplicates = TDuplicates::dupAccept;
    l.Add("fig");
    EXPECT_EQ(Joined(l), "Apple|fig|fig|pear");
    l.Duplicates = TDuplicates::dupError;
    try {
        // Clashes with "pear", because the comparison ignores case until CaseSensitive is set.
        l.Add("Pear");
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // A sorted list chooses the position itself, so writing at a given index is refused.
    EXPECT_THROW(l.Insert(0, "x"), EListError);
    EXPECT_THROW(l.SetStrings(0, "x"), EListError);
    l.CaseSensitive = true;
    l.Duplicates = TDuplicates::dupIgnore;
    // Turning sorting off leaves the items as they stand, and Add appends again: "apple" lands at
    // 4, behind the four already there.
    l.SetSorted(false);
    l.Add("apple");
    EXPECT_EQ(l.IndexOf("apple"), 4);
    EXPECT_EQ(l.IndexOf("APPLE"), -1);
}

TEST(TStringList, UnsortedListKeepsOrderAndFindsCaseInsensitively)
{
    TStringList l(QStringList{"b", "A", "b"});
    EXPECT_EQ(l.Add("a"), 3);                          // duplicates are only checked when sorted
    // Finds "A", the first match without regard to case, not the "a" just added at 3.
    EXPECT_EQ(l.IndexOf("a"), 1);
    l.Insert(0, "z");
    l.Move(0, 4);
    EXPECT_EQ(Joined(l), "b|A|b|a|z");
    // Swaps the ends to give z|A|b|a|b; the Delete then removes "A".
    l.Exchange(0, 4);
    l.Delete(1);
    EXPECT_EQ(Joined(l), "z|b|a|b");
    l.Sort();
    EXPECT_EQ(Joined(l), "a|b|b|z");
    // The comparer gets the list and two indexes; negating the result sorts in descending order.
    l.CustomSort([](const TStringList& s, int i, int j) { return -s[i].compare(s[j]); });
    EXPECT_EQ(Joined(l), "z|b|b|a");
}

TEST(TStringList, IndexErrors)
{
    TStringList l(QStringList{"a"});
    const auto expectText = [](auto&& f, const char* text) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), text);
        }
    };
    expectText([&] { l.Strings(1); }, "List index out of bounds (1)");
    expectText([&] { l.Strings(-1); }, "List index out of bounds (-1)");
    expectText([&] { l.Delete(5); }, "List index out of bounds (5)");
    expectText([&] { l.Objects(2); }, "List index out of bounds (2)");
    // Insert accepts Count itself as an index, so with one item 1 is valid and 3 is not.
    expectText([&] { l.Insert(3, "x"); }, "List index out of bounds (3)");
    l.Insert(1, "b");                                  // at the end is fine
    EXPECT_EQ(l.Count(), 2);
}

TEST(TStringList, NamesAndValues)
{
    TStringList l;
    l.Add("Server=db1");
    l.Add("plain");
    // Only the first '=' separates, so the value keeps the second one.
    l.Add("Path=a=b");
    EXPECT_EQ(l.Names(0), "Server");
    EXPECT_EQ(l.Names(1), "");
    EXPECT_EQ(l.ValueFromIndex(1), "");
    EXPECT_EQ(l.Values("path"), "a=b");
    EXPECT_EQ(l.Values("none"), "");
    // The name is found without regard to case, but the whole line is rewritten with the name as
    // passed: "Server" becomes "server".
    l.SetValues("server", "db2");
    EXPECT_EQ(l[0], "server=db2");
    l.SetValues("New", "1");
    EXPECT_EQ(l.IndexOfName("NEW"), 3);
    // An empty value removes the line instead of leaving "Path=", so "New" moves up from index 3.
    l.SetValues("Path", "");
    EXPECT_EQ(Joined(l), "server=db2|plain|New=1");
}

TEST(TStringList, DelimitedTextQuoting)
{
    // An empty item between others needs no quotes, but a lone one is written as "" to differ from
    // the empty list. A quote inside an item is doubled.
    const struct { QStringList Items; const char* Comma; } cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y", "say \"hi\""}, "\"x,y\",\"say \"\"hi\"\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TStringList l(c.Items);
        EXPECT_EQ(l.CommaText(), c.Comma);
        TStringList back;
        back.SetCommaText(l.CommaText());
        EXPECT_EQ(back.ToQStringList(), c.Items) << c.Comma;
    }
    TStringList l;
    // The comma at the end adds one last empty item.
    l.SetCommaText(" a b , \"c,d\" ,e,");
    EXPECT_EQ(Joined(l), "a|b|c,d|e|");               // blanks split without StrictDelimiter
    l.StrictDelimiter = true;
    l.Delimiter = ';';
    l.SetDelimitedText("a b; c;\"d;e\"");
    EXPECT_EQ(Joined(l), "a b| c|d;e");
    EXPECT_EQ(l.DelimitedText(), "a b; c;\"d;e\"");   // spaces need no quotes when strict
    // "d;e" loses its quotes here, since ';' separates nothing in CommaText.
    EXPECT_EQ(l.CommaText(), "\"a b\",\" c\",d;e");   // CommaText is always ',' and blanks quoted
}

TEST(TStringList, TextAndLineBreaks)
{
    TStringList l;
    // CRLF, LF and CR each end a line, and the break at the very end adds no empty item. Text
    // writes a LineBreak after the last item too.
    l.SetText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(Joined(l), "a|b|c|d");
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    l.SetText("x\n\ny");
    EXPECT_EQ(Joined(l), "x||y");
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
    l.LineBreak = "\n";
    l.Add("one");
    EXPECT_EQ(l.Text(), "one\n");

    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    l.Add("zwei \u00fc");
    l.SaveToFile(path);
    TStringList back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(Joined(back), "one|zwei \u00fc");
    // The byte E9 followed by a line break is not valid UTF-8, so the load has to read it as
    // Latin-1 to give the accented letter.
    QFile latin(dir.filePath("latin.txt"));
    ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
    latin.write("caf\xe9\r\n");
    latin.close();
    ASSERT_TRUE(back.LoadFromFile(latin.fileName()));
    EXPECT_EQ(back[0], QString::fromUtf8("caf\u00e9"));
    EXPECT_FALSE(back.LoadFromFile(dir.filePath("missing.txt")));
}

TEST(TStringList, ObjectsAndOwnership)
{
    // Declared outside the block because the deleter still writes to it while the list is
    // destroyed.
    std::vector<TStringList::ObjectSlot> freed;
    {
        TStringList l;
        l.OwnsObjects = true;
        // Only records the slot, so addresses of local ints can stand in for owned objects.
        l.ObjectDeleter = [&](TStringList::ObjectSlot o) { freed.push_back(o); };
        int a = 1, b = 2, c = 3;
        l.AddObject("a", &a);
        l.AddObject("b", &b);
        l.AddObject("c", &c);
        l.AddObject("id", TStringList::ObjectSlot(0));
        EXPECT_EQ(l.ObjectAs<int>(1), &b);
        EXPECT_EQ(l.IndexOfObject(&c), 2);
        l.AddObject("none", 0);
        l.SetObjects(4, &a);
        EXPECT_EQ(l.ObjectAs<int>(4), &a);
        // Replacing a slot does not free what it held: after the Delete below, freed holds only
        // the object of item 0.
        l.SetObjects(4, 0);
        l.Delete(0);
        ASSERT_EQ(freed.size(), 1u);
        EXPECT_EQ(freed[0], TStringList::ObjectSlot(&a));
        TStringList copy(l);                          // shares the objects but never frees them
        EXPECT_FALSE(copy.OwnsObjects);
        EXPECT_EQ(copy.ObjectAs<int>(0), &b);
        TStringList assigned;
        // Assignment, like copying, does not pass on ownership, so Clear frees nothing.
        assigned = l;
        assigned.Clear();
        EXPECT_EQ(freed.size(), 1u);
    }
    EXPECT_EQ(freed.size(), 3u);                      // b and c on destruction; the null slot is skipped

    TStringList ids;
    // A slot can also carry a plain number in place of a pointer.
    ids.AddObject("x", TStringList::ObjectSlot(42));
    EXPECT_EQ(ids.ObjectAsInt(0), 42);
}

TEST(TStringList, OnChangeWithUpdates)
{
    TStringList l;
    int changes = 0;
    l.OnChange = [&] { ++changes; };
    l.Add("a");
    l.Add("b");
    EXPECT_EQ(changes, 2);
    // Changes between BeginUpdate and EndUpdate are held back and reported once: three calls move
    // the count from 2 to 3.
    l.BeginUpdate();
    l.Add("c");
    l.Delete(0);
    l.SetCommaText("x,y");
    EXPECT_EQ(changes, 2);
    l.EndUpdate();
    EXPECT_EQ(changes, 3);
    l.SetText("p\nq");
    EXPECT_EQ(changes, 4);
    // A bulk load that raises half way leaves notifications working.
    l.SetSorted(true);
    l.Duplicates = TDuplicates::dupError;
    // The third item raises, and the two added before it stay.
    EXPECT_THROW(l.SetCommaText("a,b,a"), EListError);
    EXPECT_EQ(Joined(l), "a|b");
    EXPECT_EQ(l.Delimiter, ',');
    // Read after the throw, so only the next Add counts. Had the failed load left an update open,
    // that Add would stay silent.
    const int before = changes;
    l.Add("c");
    EXPECT_EQ(changes, before + 1);
}
