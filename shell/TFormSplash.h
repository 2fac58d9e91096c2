#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QProgressBar;

// The picture and progress bar shown while the main window is built. The picture is
// "Splash.bmp" of the image directory when that file can be read, else a drawn one, which is
// drawn only then.
class TFormSplash : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *PICTURE_FILE = "Splash.bmp";
    static constexpr int MIN_WIDTH = 353;
    static constexpr int MIN_HEIGHT = 265;
    static constexpr int STEP_PAUSE_MS = 100;

    explicit TFormSplash(QWidget *owner);
    ~TFormSplash() override;

    void setProgressMaximum(int maximum);
    /// Advances the bar by the amount, paints it, then pauses.
    void stepProgress(int amount);

    /// How many times this process has drawn the picture that stands in for the file's.
    [[nodiscard]] static int designPicturesDrawn();

    /// The window size for a picture: its size, at least the minimum and at most one and a
    /// half times the minimum in each direction.
    [[nodiscard]] static QSize windowSizeFor(const QSize &picture);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildControls();
    /// False when the file gives no picture.
    bool _loadPicture();
    static QPixmap _designPicture();

    QLabel *SplashImg = nullptr;
    QProgressBar *ProgressBar = nullptr;
};
