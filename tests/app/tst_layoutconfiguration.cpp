/*
 * Checks LayoutConfiguration, a group box whose two spin boxes edit the margins and line strength
 * of a ComicLayout held by shared pointer. setComicLayout copies the layout's values into the
 * boxes, connects the layout's double-argument signals to the boxes and drops those connections
 * from the layout bound before. Edits in a box are written straight into the bound layout. The
 * tests count the layout's connections through ObservedLayout and spy on signals to show when
 * values flow each way, how the boxes clamp and round, and that binding null unbinds.
 */
#include "layoutconfiguration.h"
#include "ui_layoutconfiguration.h"

#include <QDoubleSpinBox>
#include <QtTest>

namespace {

// Shows how many connections leave the layout's signals.
class ObservedLayout : public ComicLayout
{
public:
    using ComicLayout::ComicLayout;
    using QObject::receivers;
};

QSharedPointer<ObservedLayout> layoutWith(float margins, float lineStrength)
{
    // No QObject parent, so the shared pointer alone decides the layout's life; the setters run
    // before any binding, so no box is involved.
    auto layout = QSharedPointer<ObservedLayout>::create(nullptr);
    layout->setMargins(margins);
    layout->setLineStrength(lineStrength);
    return layout;
}

QDoubleSpinBox *marginsBox(const LayoutConfiguration &configuration)
{
    return configuration.findChild<QDoubleSpinBox *>(QStringLiteral("margins_doubleSpinBox"));
}

QDoubleSpinBox *lineStrengthBox(const LayoutConfiguration &configuration)
{
    return configuration.findChild<QDoubleSpinBox *>(QStringLiteral("lineStrength_doubleSpinBox"));
}

int bindings(const ObservedLayout &layout)
{
    // 2 means each double-argument signal has one receiver, one per box; 0 means the layout is
    // unbound. receivers takes the SIGNAL string form.
    return layout.receivers(SIGNAL(marginsChanged(double))) + layout.receivers(SIGNAL(lineStrengthChanged(double)));
}

} // namespace

class TestLayoutConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void binding();
    void bindingTheSameLayoutAgain();
    void rebinding();
    void valuesAreClampedAndRounded_data();
    void valuesAreClampedAndRounded();
    void equalValuesWriteNothingBack();
    void userEdits();
    void changesByCodeDoNotShow();
    void nullLayoutUnbinds();
};

void TestLayoutConfiguration::form()
{
    LayoutConfiguration configuration;
    QCOMPARE(configuration.objectName(), QStringLiteral("LayoutConfiguration"));
    QCOMPARE(configuration.title(), QStringLiteral("Layout"));
    QVERIFY(configuration.comicLayout().isNull());

    auto *form = qobject_cast<QFormLayout *>(configuration.layout());
    QVERIFY(form);
    QCOMPARE(form->objectName(), QStringLiteral("formLayout"));
    auto *label = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    auto *label2 = qobject_cast<QLabel *>(form->itemAt(1, QFormLayout::LabelRole)->widget());
    QCOMPARE(label->objectName(), QStringLiteral("label"));
    QCOMPARE(label->text(), QStringLiteral("&Line Strength:"));
    QCOMPARE(label->buddy(), lineStrengthBox(configuration));
    QCOMPARE(label2->objectName(), QStringLiteral("label_2"));
    QCOMPARE(label2->text(), QStringLiteral("&Margins:"));
    QCOMPARE(label2->buddy(), marginsBox(configuration));
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), lineStrengthBox(configuration));
    QCOMPARE(form->itemAt(1, QFormLayout::FieldRole)->widget(), marginsBox(configuration));

    for (const QDoubleSpinBox *box : {lineStrengthBox(configuration), marginsBox(configuration)}) {
        QCOMPARE(box->minimum(), 0.0);
        // Both boxes range from 0 to 99.99 with two decimals, which is what clamps and rounds
        // values in valuesAreClampedAndRounded.
        QCOMPARE(box->maximum(), 99.99);
        QCOMPARE(box->decimals(), 2);
        QCOMPARE(box->value(), 0.0);
        QCOMPARE(box->suffix(), QStringLiteral(" mm"));
        // Keyboard tracking makes each keystroke change the value at once, which userEdits relies
        // on.
        QVERIFY(box->keyboardTracking());
    }
    QCOMPARE(lineStrengthBox(configuration)->singleStep(), 0.1);
    QCOMPARE(marginsBox(configuration)->singleStep(), 1.0);

    // The form names only a group box that has no name yet.
    Ui::LayoutConfiguration ui;
    QGroupBox box;
    box.setObjectName(QStringLiteral("kept"));
    ui.setupUi(&box);
    QCOMPARE(box.objectName(), QStringLiteral("kept"));
}

void TestLayoutConfiguration::binding()
{
    LayoutConfiguration configuration;
    QSignalSpy changed(&configuration, &LayoutConfiguration::comicLayoutChanged);
    auto layout = QSharedPointer<ObservedLayout>::create(nullptr);

    // Calling by name proves setComicLayout is invokable with QSharedPointer<ComicLayout> as its
    // argument type.
    QVERIFY(QMetaObject::invokeMethod(&configuration, "setComicLayout",
                                      Q_ARG(QSharedPointer<ComicLayout>, layout)));
    QCOMPARE(configuration.comicLayout(), layout.staticCast<ComicLayout>());
    QCOMPARE(configuration.property("comicLayout").value<QSharedPointer<ComicLayout>>(),
             layout.staticCast<ComicLayout>());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QSharedPointer<ComicLayout>>(), layout.staticCast<ComicLayout>());
    // A fresh layout starts at margins of 15 and a line strength of 1; the box text shows two
    // decimals and the suffix.
    QCOMPARE(marginsBox(configuration)->value(), 15.0);
    QCOMPARE(lineStrengthBox(configuration)->value(), 1.0);
    QCOMPARE(marginsBox(configuration)->text(), QStringLiteral("15.00 mm"));
    QCOMPARE(bindings(*layout), 2);
}

void TestLayoutConfiguration::bindingTheSameLayoutAgain()
{
    LayoutConfiguration configuration;
    auto layout = layoutWith(15, 1);
    configuration.setComicLayout(layout);
    QSignalSpy changed(&configuration, &LayoutConfiguration::comicLayoutChanged);

    // Binding the same layout again signals nothing and adds no second pair of connections.
    configuration.setComicLayout(layout);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(bindings(*layout), 2);

    configuration.setComicLayout(nullptr);
    QCOMPARE(changed.count(), 1);
    // Null replaced by null is no change either.
    configuration.setComicLayout(nullptr);
    QCOMPARE(changed.count(), 1);
}

void TestLayoutConfiguration::rebinding()
{
    LayoutConfiguration configuration;
    auto first = layoutWith(10, 2);
    auto second = layoutWith(20, 3);
    configuration.setComicLayout(first);
    configuration.setComicLayout(second);
    // Rebinding drops both connections from the first layout, so box edits below reach only the
    // second.
    QCOMPARE(bindings(*first), 0);
    QCOMPARE(bindings(*second), 2);
    QCOMPARE(marginsBox(configuration)->value(), 20.0);
    QCOMPARE(lineStrengthBox(configuration)->value(), 3.0);

    marginsBox(configuration)->setValue(25);
    lineStrengthBox(configuration)->setValue(0.5);
    QCOMPARE(second->margins(), 25.0f);
    QCOMPARE(second->lineStrength(), 0.5f);
    QCOMPARE(first->margins(), 10.0f);
    QCOMPARE(first->lineStrength(), 2.0f);

    // The configuration holds a share of the bound layout only.
    QWeakPointer<ObservedLayout> released = first;
    first.reset();
    QVERIFY(released.isNull());
}

void TestLayoutConfiguration::valuesAreClampedAndRounded_data()
{
    QTest::addColumn<float>("margins");
    QTest::addColumn<float>("lineStrength");
    QTest::addColumn<double>("shownMargins");
    QTest::addColumn<double>("shownLineStrength");

    // 150 and 100 are clamped down to the 99.99 maximum.
    QTest::newRow("above the range") << 150.0f << 100.0f << 99.99 << 99.99;
    // Two decimals round 12.3456 to 12.35 and 0.125 to 0.13.
    QTest::newRow("finer digits") << 12.3456f << 0.125f << 12.35 << 0.13;
    // Negative values are clamped up to the 0 minimum.
    QTest::newRow("below the range") << -3.0f << -0.5f << 0.0 << 0.0;
}

void TestLayoutConfiguration::valuesAreClampedAndRounded()
{
    QFETCH(float, margins);
    QFETCH(float, lineStrength);
    QFETCH(double, shownMargins);
    QFETCH(double, shownLineStrength);

    LayoutConfiguration configuration;
    // Start the boxes away from every expected value, so each one changes.
    configuration.setComicLayout(layoutWith(50, 50));
    auto layout = layoutWith(margins, lineStrength);
    configuration.setComicLayout(layout);

    QCOMPARE(marginsBox(configuration)->value(), shownMargins);
    QCOMPARE(lineStrengthBox(configuration)->value(), shownLineStrength);
    // The box value changed, so its clamped, rounded value is written back and the layout ends up
    // holding the shown value as a float.
    QCOMPARE(layout->margins(), float(shownMargins));
    QCOMPARE(layout->lineStrength(), float(shownLineStrength));
}

void TestLayoutConfiguration::equalValuesWriteNothingBack()
{
    LayoutConfiguration configuration;
    configuration.setComicLayout(layoutWith(15, 1));
    auto layout = layoutWith(15, 1);
    // These spies watch the float-argument signals, separate from the double-argument ones that
    // bindings counts.
    QSignalSpy margins(layout.data(), SIGNAL(marginsChanged(float)));
    QSignalSpy lineStrength(layout.data(), SIGNAL(lineStrengthChanged(float)));

    // The boxes already show 15 and 1, so neither moves, nothing is written back and neither
    // signal fires.
    configuration.setComicLayout(layout);
    QCOMPARE(margins.count(), 0);
    QCOMPARE(lineStrength.count(), 0);

    // A box that does not move signals nothing, so a finer value stays.
    auto fine = layoutWith(15.001f, 1.004f);
    // 15.001 and 1.004 round to 15.00 and 1.00, which the boxes already show.
    configuration.setComicLayout(fine);
    QCOMPARE(fine->margins(), 15.001f);
    QCOMPARE(fine->lineStrength(), 1.004f);
}

void TestLayoutConfiguration::userEdits()
{
    LayoutConfiguration configuration;
    auto layout = QSharedPointer<ObservedLayout>::create(nullptr);
    configuration.setComicLayout(layout);

    QTest::keyClick(lineStrengthBox(configuration), Qt::Key_Up);
    QTest::keyClick(marginsBox(configuration), Qt::Key_Up);
    // Key_Up adds one single step: 0.1 to a line strength of 1 gives 1.1, and 1.0 to margins of 15
    // gives 16.
    QCOMPARE(layout->lineStrength(), 1.1f);
    QCOMPARE(layout->margins(), 16.0f);

    // Every accepted keystroke lands in the layout, before editing ends.
    QDoubleSpinBox *box = marginsBox(configuration);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7.2"));
    QCOMPARE(box->value(), 7.2);
    QCOMPARE(layout->margins(), 7.2f);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4"));
    // Replacing the selection with "4" writes 4 at once.
    QCOMPARE(layout->margins(), 4.0f);
}

void TestLayoutConfiguration::changesByCodeDoNotShow()
{
    LayoutConfiguration configuration;
    auto layout = QSharedPointer<ObservedLayout>::create(nullptr);
    configuration.setComicLayout(layout);

    // Setters called from code do not reach the boxes, which keep 15 and 1.
    layout->setMargins(20.0);
    layout->setLineStrength(2.0f);
    QCOMPARE(marginsBox(configuration)->value(), 15.0);
    QCOMPARE(lineStrengthBox(configuration)->value(), 1.0);

    // The double signal is connected all the same: delivered through the
    // meta-object it reaches the box, which writes its value back.
    QVERIFY(QMetaObject::invokeMethod(layout.data(), "marginsChanged", Q_ARG(double, 42.0)));
    QCOMPARE(marginsBox(configuration)->value(), 42.0);
    QCOMPARE(layout->margins(), 42.0f);
}

void TestLayoutConfiguration::nullLayoutUnbinds()
{
    LayoutConfiguration configuration;
    auto layout = layoutWith(12, 2);
    configuration.setComicLayout(layout);
    QSignalSpy changed(&configuration, &LayoutConfiguration::comicLayoutChanged);

    configuration.setComicLayout(nullptr);
    QCOMPARE(changed.count(), 1);
    QVERIFY(configuration.comicLayout().isNull());
    QCOMPARE(bindings(*layout), 0);
    // Unbinding leaves the boxes showing the last values, 12 here, rather than resetting them.
    QCOMPARE(marginsBox(configuration)->value(), 12.0);

    marginsBox(configuration)->setValue(30);
    // With no layout bound, a box edit is written nowhere.
    QCOMPARE(layout->margins(), 12.0f);
}

QTEST_MAIN(TestLayoutConfiguration)
#include "tst_layoutconfiguration.moc"
