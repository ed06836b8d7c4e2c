// The graphics device: the Direct3D 9 subset the game draws with, over
// OpenGL 3.3 core. All drawing is 2D with pre-transformed vertices in target
// pixels. Shape of use:
//
//   device->BeginScene(); device->Clear(0xFF000000);
//   device->SetStreamSource(vb, 0, sizeof(Vertex)); device->SetFVF(kVertexFormat);
//   device->SetTexture(tex);
//   device->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
//   device->EndScene(); device->Present();
//
// Initial states are Direct3D 9's defaults (cull counter-clockwise, blending
// off with One/Zero, alpha test off, point filtering, wrap addressing, stage 0
// colour = texture x diffuse, alpha = texture); Reset restores them.
//
// Resources are reference counted like COM objects: creation returns one
// reference, Release() gives it back (the object goes at zero). Managed and
// dynamic textures, vertex and index buffers may be created, locked and
// released on any thread (the caller keeps threads apart with its own lock).
// A texture's pixels are held in memory until it is first drawn or prepared
// (PrepareTextures; a new managed texture filled on the device's thread: until
// it is unlocked), then only by OpenGL: locking it after that reads them back,
// on the device's thread only (elsewhere the lock fails). Render targets and every draw belong to
// the thread that created the device. Bound vertex and index buffers and the current
// render target are held by the device until replaced; a released texture
// that is still bound is unbound. Draws are gathered and sent to OpenGL in
// runs; what a frame shows is exactly what drawing them one by one would show.
//
// Lost device: Present fails with DeviceLost after a loss (tests force one with
// SimulateDeviceLoss). TestCooperativeLevel then says DeviceLost or
// DeviceNotReset; Reset succeeds only when every dynamic texture, render
// target and extra back-buffer reference has been released.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

namespace plat {

class Window;
class GraphicsDevice;

// The 28-byte pre-transformed vertex. Direct3D's pixel-centre convention:
// pixel (i, j) of the target is centred on (i, j), so a quad from (0, 0) to
// (16, 16) covers exactly pixels 0..15 and samples texel centres at its pixels.
struct Vertex {
  float x, y, z, rhw;       // z 0, rhw 1
  std::uint32_t colour;     // ARGB, alpha in the top byte
  float u, v;
};
static_assert(sizeof(Vertex) == 28, "pre-transformed vertex is 28 bytes");
constexpr std::uint32_t kVertexFormat = 0x144;  // position with rhw | diffuse | one uv

enum class Result { Ok, Failed, DeviceLost, DeviceNotReset };

enum class PrimitiveType { TriangleList = 4, TriangleStrip = 5 };
enum class Blend {
  Zero = 1, One = 2, SrcColour = 3, InvSrcColour = 4, SrcAlpha = 5,
  InvSrcAlpha = 6, DestAlpha = 7, InvDestAlpha = 8, DestColour = 9, InvDestColour = 10,
};
enum class Compare { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class Cull { None = 1, Clockwise = 2, CounterClockwise = 3 };  // as seen on screen
enum class Filter { Point = 1, Linear = 2 };
enum class Address { Wrap = 1, Clamp = 3 };
enum class TextureOp { SelectArg1 = 2, SelectArg2 = 3, Modulate = 4 };
enum class TextureArg { Diffuse = 0, Current = 1, Texture = 2 };  // Current = diffuse on stage 0

// Every state the device keeps; read back with GraphicsDevice::States().
struct RenderStates {
  bool zEnable = false;
  Cull cullMode = Cull::CounterClockwise;
  bool ditherEnable = false;
  bool lighting = true;
  bool alphaBlendEnable = false;
  Blend srcBlend = Blend::One;
  Blend destBlend = Blend::Zero;
  bool alphaTestEnable = false;
  Compare alphaFunc = Compare::Always;
  int alphaRef = 0;                      // 0..255
  Filter minFilter = Filter::Point;
  Filter magFilter = Filter::Point;
  Address addressU = Address::Wrap;
  Address addressV = Address::Wrap;
  std::uint32_t borderColour = 0;
  TextureOp colourOp = TextureOp::Modulate;
  TextureArg colourArg1 = TextureArg::Texture;
  TextureArg colourArg2 = TextureArg::Current;
  TextureOp alphaOp = TextureOp::SelectArg1;
  TextureArg alphaArg1 = TextureArg::Texture;
  TextureArg alphaArg2 = TextureArg::Current;
  friend bool operator==(const RenderStates&, const RenderStates&) = default;
};

class Resource {
 public:
  void AddRef();
  void Release();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

 protected:
  Resource() = default;
  virtual ~Resource() = default;
  int RefCount() const { return refs_.load(); }
  // A new reference, unless the last one is already gone (the object is
  // being destroyed on another thread).
  bool AddRefIfAlive();

 private:
  std::atomic<int> refs_{1};
};

enum class Usage {
  Managed,       // keeps its pixels, survives Reset
  Dynamic,       // lockable, lost with the device (release before Reset)
  RenderTarget,  // drawn into via its surface, lost with the device
};

struct LockedRect {
  void* bits = nullptr;  // 32-bit ARGB pixels, row 0 at the top
  int pitch = 0;         // bytes from one row to the next
};

class Surface;

class Texture : public Resource {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  Usage GetUsage() const { return usage_; }
  // Managed and dynamic textures: the whole level as ARGB. Render targets: false.
  bool LockRect(LockedRect& out);
  void UnlockRect();
  // Render targets: the level-0 surface (a new reference). Others: nullptr.
  Surface* GetSurfaceLevel();

 protected:
  Texture(int w, int h, Usage usage) : width_(w), height_(h), usage_(usage) {}
  int width_, height_;
  Usage usage_;
};

class Surface : public Resource {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }

 protected:
  Surface(int w, int h) : width_(w), height_(h) {}
  int width_, height_;
};

class VertexBuffer : public Resource {
 public:
  std::uint32_t SizeBytes() const { return size_; }
  // Bytes [offset, offset + size) (size 0: to the end). False when out of range.
  bool Lock(std::uint32_t offsetBytes, std::uint32_t sizeBytes, void** data);
  void Unlock();

 protected:
  explicit VertexBuffer(std::uint32_t size) : size_(size) {}
  std::uint32_t size_;
};

class IndexBuffer : public Resource {  // 16-bit indices
 public:
  std::uint32_t SizeBytes() const { return size_; }
  bool Lock(std::uint32_t offsetBytes, std::uint32_t sizeBytes, void** data);
  void Unlock();

 protected:
  explicit IndexBuffer(std::uint32_t size) : size_(size) {}
  std::uint32_t size_;
};

struct DeviceSettings {
  bool vsync = true;
};

class GraphicsDevice {
 public:
  // Makes the OpenGL context on the window and the 640x480 back buffer.
  // nullptr on failure. The device must go before its window.
  static std::unique_ptr<GraphicsDevice> Create(Window& window, const DeviceSettings& settings);
  virtual ~GraphicsDevice() = default;

  // A number no other device of the run has, not even one made later at
  // the same address: what was made for one device is never taken for
  // another's.
  std::uint64_t Serial() const { return serial_; }

  // Frame.
  virtual Result BeginScene() = 0;
  virtual Result EndScene() = 0;
  virtual Result Present() = 0;                 // shows the back buffer (scaled to the window)
  virtual void Clear(std::uint32_t argb) = 0;   // the whole current target, colour only
  virtual Result TestCooperativeLevel() = 0;    // Ok, DeviceLost or DeviceNotReset
  virtual Result Reset() = 0;

  // Resources (nullptr on failure). Sizes in pixels / bytes.
  virtual Texture* CreateTexture(int width, int height, Usage usage) = 0;
  virtual VertexBuffer* CreateVertexBuffer(std::uint32_t sizeBytes) = 0;
  virtual IndexBuffer* CreateIndexBuffer(std::uint32_t sizeBytes) = 0;

  // Targets: the back buffer is 640x480. Both getters return a new reference.
  virtual Surface* GetBackBuffer() = 0;
  virtual Surface* GetRenderTarget() = 0;
  virtual Result SetRenderTarget(Surface* target) = 0;  // also sets the viewport to its size

  // Render states.
  virtual void SetZEnable(bool on) = 0;        // kept; there is no depth buffer
  virtual void SetCullMode(Cull mode) = 0;
  virtual void SetDitherEnable(bool on) = 0;   // kept; no visible effect at 8 bits
  virtual void SetLighting(bool on) = 0;       // kept; pre-transformed vertices are unlit
  virtual void SetAlphaBlendEnable(bool on) = 0;
  virtual void SetSrcBlend(Blend factor) = 0;
  virtual void SetDestBlend(Blend factor) = 0;
  virtual void SetAlphaTestEnable(bool on) = 0;
  virtual void SetAlphaFunc(Compare func) = 0;
  virtual void SetAlphaRef(int ref) = 0;       // 0..255
  // Sampler 0.
  virtual void SetMinFilter(Filter filter) = 0;
  virtual void SetMagFilter(Filter filter) = 0;
  virtual void SetAddressU(Address mode) = 0;
  virtual void SetAddressV(Address mode) = 0;
  virtual void SetBorderColour(std::uint32_t argb) = 0;
  // Texture stage 0. A null texture reads as opaque white.
  virtual void SetColourOp(TextureOp op) = 0;
  virtual void SetColourArg1(TextureArg arg) = 0;
  virtual void SetColourArg2(TextureArg arg) = 0;
  virtual void SetAlphaOp(TextureOp op) = 0;
  virtual void SetAlphaArg1(TextureArg arg) = 0;
  virtual void SetAlphaArg2(TextureArg arg) = 0;
  virtual const RenderStates& States() const = 0;

  // Drawing. Only kVertexFormat with a 28-byte stride is drawn.
  virtual void SetFVF(std::uint32_t fvf) = 0;
  virtual void SetStreamSource(VertexBuffer* buffer, std::uint32_t offsetBytes, std::uint32_t stride) = 0;
  virtual void SetIndices(IndexBuffer* buffer) = 0;
  virtual void SetTexture(Texture* texture) = 0;  // stage 0; nullptr draws the vertex colour
  virtual Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                               std::uint32_t primitiveCount) = 0;
  // Indices read from startIndex; vertex = baseVertexIndex + index. minIndex
  // and numVertices are hints, as in Direct3D. A draw that would read outside
  // the stream or the index buffer draws nothing and fails.
  virtual Result DrawIndexedPrimitive(PrimitiveType type, int baseVertexIndex,
                                      std::uint32_t minIndex, std::uint32_t numVertices,
                                      std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;

  // Device thread: every managed texture made since the last call (on any
  // thread) and not drawn yet is sent to OpenGL now, its memory copy let go,
  // and drawn once off screen, so that its first sight in a frame costs no
  // more than any later one. Returns how many were prepared. Cheap when
  // nothing is waiting: the game calls it every frame.
  virtual int PrepareTextures() = 0;

  // Read-back of what a target holds now (pending draws are finished first).
  virtual bool ReadBackBuffer(Image& out) = 0;
  virtual bool ReadSurface(Surface* surface, Image& out) = 0;

  // Dynamic textures and render targets alive now (what blocks a Reset).
  virtual int LiveDeviceResources() const = 0;

 protected:
  GraphicsDevice();

 private:
  std::uint64_t serial_;
};

// For the tests and benchmarks alone, not slots of the device, so that the
// programs a player gets leave them out:
// Tests: the next Present of `device` fails as if it were lost; the first
// `lostChecks` calls of TestCooperativeLevel then say DeviceLost.
void SimulateDeviceLoss(GraphicsDevice& device, int lostChecks = 0);
// Benchmarks: while `sink` is set, every triangle `device` draws from then on
// is appended to it as three vertices, in target pixels (what a frame fills,
// and the same geometry to draw again on its own); nullptr stops it.
void RecordTriangles(GraphicsDevice& device, std::vector<Vertex>* sink);

}  // namespace plat
