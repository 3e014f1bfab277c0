#pragma once

class QWidget;

// What the coordinator needs of the clinic workspace's floating preview
// windows: the media area the viewer covers, and keeping the previews out
// of the way while a presentation runs. The clinic view hands in its
// floating preview host through this interface.
class EducationFloatingPreviewHost
{
public:
    virtual ~EducationFloatingPreviewHost() = default;
    // The media view of the page the clinic view shows, or null.
    virtual QWidget* currentMediaArea() const = 0;
    // True hides the floating previews and keeps them hidden.
    virtual void setSuppressed(bool suppressed) = 0;
};
