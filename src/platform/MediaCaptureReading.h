#pragma once

#include "platform/BreakHoldProbe.h"

#include <QByteArray>
#include <vector>

namespace tessaro::platform {

// What of the microphone, the camera and the screen is being captured now, read from the sound
// and video server's own description of itself. Both tell only what the streams are, never what
// they carry.

// From PipeWire's graph as `pw-dump` prints it (a JSON array of objects):
// - microphone: an active link from an audio source (a capture device, or a virtual source such
//   as an echo canceller's) into a running stream; recording a sink's monitor links from the
//   sink and does not count;
// - camera: a video source node with an active link into a running consumer, where the node is
//   a camera: PipeWire's V4L2 and libcamera plug-ins give such nodes media.role "Camera" and a
//   device (device.id, device.api), which is what the camera portal goes by too;
// - screen share: the same for a video source that is no device but a program's stream, which
//   is what a screen cast is (GNOME's, KDE's and wlroots' portal back-ends each publish the
//   screen as a video source stream of their own).
// Level meters (a volume control's peak display) are left out: pipewire-pulse marks them with
// stream.monitor, and the volume controls name themselves in application.id.
std::vector<HoldReason> mediaCaptureInPipeWireGraph(const QByteArray& pwDumpJson);

// From PulseAudio's state as `pactl --format=json list` prints it: a source output that is not
// corked and records from a source that is no sink's monitor is the microphone in use. Level
// meters are left out as above.
std::vector<HoldReason> mediaCaptureInPulseAudioState(const QByteArray& pactlJson);

} // namespace tessaro::platform
