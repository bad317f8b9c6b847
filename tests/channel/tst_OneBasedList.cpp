// The list every channel-side list is built on: index 0 reads the empty record, removals close
// up in order, a copy is its own, and every entry it made is deleted once, whatever removed it.
#include "channel/OneBasedList.h"

#include <QTest>

namespace {

// Counts the entries alive, so a lost or twice-deleted entry shows.
struct Counted {
    Counted() { ++alive; }
    explicit Counted(int v) : value(v) { ++alive; }
    Counted(const Counted& other) : value(other.value) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
    int value = 0;
    static inline int alive = 0;
};

QList<int> Values(const OneBasedList<Counted>& list) {
    QList<int> values;
    for (const Counted& entry : list)
        values << entry.value;
    return values;
}

} // namespace

class tst_OneBasedList : public QObject {
    Q_OBJECT
private slots:
    void entriesLiveExactlyAsLongAsTheList();
};

void tst_OneBasedList::entriesLiveExactlyAsLongAsTheList() {
    {
        OneBasedList<Counted> list;
        for (int i = 1; i <= 6; ++i)
            list.Append(Counted(i));
        QCOMPARE(Counted::alive, 7); // the empty record too
        QCOMPARE(list[0].value, 0);
        QCOMPARE(list[7].value, 0);

        list.RemoveAt(2);
        list.RemoveAt(0); // not an entry: nothing happens
        QCOMPARE(Values(list), (QList<int>{1, 3, 4, 5, 6}));
        QCOMPARE(list.RemoveWhere([](int index, const Counted& entry) {
            return index == 1 || entry.value == 5;
        }),
                 2);
        QCOMPARE(Values(list), (QList<int>{3, 4, 6}));
        QCOMPARE(Counted::alive, 4);

        OneBasedList<Counted> copy = list;
        copy.At(1).value = 30;
        list.Append(Counted(7));
        QCOMPARE(Values(list), (QList<int>{3, 4, 6, 7}));
        QCOMPARE(Values(copy), (QList<int>{30, 4, 6}));
        const quint64 generation = copy.Generation();
        copy = list;
        QVERIFY(copy.Generation() > generation);
        QCOMPARE(Values(copy), Values(list));
        QCOMPARE(Counted::alive, 10);

        copy.Clear();
        QVERIFY(copy.IsEmpty());
        QCOMPARE(Counted::alive, 6);
    }
    QCOMPARE(Counted::alive, 0);
}

QTEST_MAIN(tst_OneBasedList)
#include "tst_OneBasedList.moc"
