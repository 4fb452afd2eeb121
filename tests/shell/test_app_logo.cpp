#include "app_logo.h"

#include <QImage>
#include <QTest>

/// The logo is built in as raw pixels; they must stay the pixels of the
/// picture kept beside them in the source tree.
class TestAppLogo final : public QObject
{
    Q_OBJECT

private slots:
    void builtInPixels_areThoseOfThePicture()
    {
        const QString png = qEnvironmentVariable("VELORA_SOURCE_DIR") + QStringLiteral("/assets/app_logo.png");
        const QImage picture = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!picture.isNull(), qPrintable(png));
        const QImage drawn
            = appLogoPixmap(picture.width(), 0, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(drawn.size(), picture.size());
        QCOMPARE(drawn, picture);
    }

    void roundedAndScaled_cutTheCornersOnly()
    {
        const QImage small = appLogoPixmap(64, 32, 1.0).toImage();
        QCOMPARE(small.size(), QSize(64, 64));
        QCOMPARE(qAlpha(small.pixel(0, 0)), 0);
        QVERIFY(qAlpha(small.pixel(32, 32)) > 0);
    }
};

QTEST_MAIN(TestAppLogo)
#include "test_app_logo.moc"
