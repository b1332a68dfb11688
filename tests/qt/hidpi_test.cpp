// Runs with QT_SCALE_FACTOR=2: the window draws at twice the resolution, every control at
// twice its size and place.

#include "layout/ControlTable.h"
#include "qt/EditorFixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QTest>

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void everythingIsTwiceAsLarge();
    void textIsDrawnAtFullResolution();
};

void HighDensityTest::everythingIsTwiceAsLarge()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    QCOMPARE(editor.window->devicePixelRatio(), 2.0);

    const QPixmap whole = editor.window->grab();
    QCOMPARE(whole.size(), editor.window->size() * 2);
    QCOMPARE(editor.window->centralWidget()->grab().size(), QSize(562, 482));

    QWidget* client = editor.window->centralWidget();
    for (const zorvak::ControlRow& row : zorvak::controlTable) {
        auto* widget = client->findChild<QWidget*>(QString::fromLatin1(row.name));
        QVERIFY2(widget, row.name);
        // Device pixels: the table's twips over 7.5.
        const QRect device(widget->x() * 2, widget->y() * 2, widget->grab().width(),
                           widget->grab().height());
        QCOMPARE(device, QRect(row.left * 2 / 15, row.top * 2 / 15, row.width * 2 / 15,
                               row.height * 2 / 15));
    }
}

void HighDensityTest::textIsDrawnAtFullResolution()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    auto* label = editor.window->findChild<QLabel*>(QStringLiteral("Label1(0)"));
    const QImage image = label->grab().toImage();
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.size(), label->size() * 2);

    // Text drawn at twice the resolution has ink in odd device rows and columns too, which
    // a 1x picture scaled up would not vary on its own.
    bool detailBetweenPixels = false;
    const QRgb background = image.pixel(0, 0);
    for (int y = 1; y + 1 < image.height() && !detailBetweenPixels; y += 2) {
        for (int x = 1; x + 1 < image.width(); x += 2) {
            if (image.pixel(x, y) != image.pixel(x - 1, y) && image.pixel(x, y) != background) {
                detailBetweenPixels = true;
                break;
            }
        }
    }
    QVERIFY(detailBetweenPixels);
}

QTEST_MAIN(HighDensityTest)
#include "hidpi_test.moc"
