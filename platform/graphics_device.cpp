#include "platform/graphics_device.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/driver_pin.h"
#include "platform/quad_trim.h"
#include "platform/window.h"

namespace plat {

void Resource::AddRef() { refs_.fetch_add(1); }

void Resource::Release() {
  if (refs_.fetch_sub(1) == 1) delete this;
}

bool Resource::AddRefIfAlive() {
  int refs = refs_.load();
  while (refs > 0) {
    if (refs_.compare_exchange_weak(refs, refs + 1)) return true;
  }
  return false;
}

namespace {

class GlDevice;
class TextureImpl;

// What resources share with their device. Resources may die on any thread,
// but OpenGL names may only be deleted on the device's thread: they wait in
// the dead lists until the device's next frame boundary.
struct DeviceShared {
  std::mutex mutex;
  GlDevice* device = nullptr;  // null once the device is gone
  SDL_GLContext context = nullptr;
  std::vector<GLuint> deadTextures;
  std::vector<GLuint> deadFramebuffers;
  int liveDeviceResources = 0;
  // Managed textures made and not prepared yet (a dying one takes itself out).
  std::unordered_set<TextureImpl*> unprepared;
};

struct FreeBlock {
  void operator()(void* p) const { std::free(p); }
};

class SurfaceImpl final : public Surface {
 public:
  // A render target's surface keeps its texture alive; the back buffer's has none.
  SurfaceImpl(TextureImpl* texture, GLuint framebuffer, int w, int h);
  ~SurfaceImpl() override;
  GLuint framebuffer() const { return framebuffer_; }
  bool IsBackBuffer() const { return texture_ == nullptr; }
  int Refs() const { return RefCount(); }

 private:
  TextureImpl* texture_;
  GLuint framebuffer_;
};

class TextureImpl final : public Texture {
 public:
  TextureImpl(std::shared_ptr<DeviceShared> shared, int w, int h, Usage usage)
      : Texture(w, h, usage), shared_(std::move(shared)) {
    // calloc: memory fresh from the system is known to be zero and is not
    // cleared again, so the part of a picture's texture that its rows never
    // reach costs nothing.
    if (usage != Usage::RenderTarget) {
      pixels_.reset(static_cast<std::uint32_t*>(std::calloc(static_cast<std::size_t>(w) * h, sizeof(std::uint32_t))));
    }
    if (usage != Usage::Managed) {
      std::lock_guard<std::mutex> guard(shared_->mutex);
      ++shared_->liveDeviceResources;
    }
  }
  ~TextureImpl() override;

  bool Lock(LockedRect& out) {
    if (usage_ == Usage::RenderTarget || locked_) return false;
    if (pixels_ == nullptr && !ReadBack()) return false;
    locked_ = true;
    out.bits = pixels_.get();
    out.pitch = width_ * 4;
    return true;
  }
  void Unlock() {
    if (!locked_) return;
    locked_ = false;
    dirty_.store(true);
    // A new picture filled on the device's thread goes to OpenGL at once:
    // loading a set there never holds its pixels twice.
    if (usage_ == Usage::Managed && name_ == 0 && OnDeviceThread()) Name();
  }

  // Device thread only: the OpenGL texture, made or refreshed from the
  // pixels. Once OpenGL holds them they are not kept twice: the memory copy
  // goes, and a later lock reads them back.
  GLuint Name() {
    if (Dirty()) {
      known_ = pixels_ != nullptr;
      if (known_) visible_ = FindVisibleTexels(pixels_.get(), width_, height_);
    }
    if (name_ == 0) {
      glGenTextures(1, &name_);
      glBindTexture(GL_TEXTURE_2D, name_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   pixels_.get());
      dirty_.store(false);
    } else if (dirty_.exchange(false)) {
      glBindTexture(GL_TEXTURE_2D, name_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      pixels_.get());
    }
    if (!locked_) pixels_.reset();
    return name_;
  }
  bool Dirty() const { return name_ == 0 || dirty_.load(); }
  bool TakeReference() { return AddRefIfAlive(); }
  // What of the pixels can show, as of the last upload; null for pictures
  // drawn by the device itself (render targets).
  const VisibleTexels* Visible() const { return known_ ? &visible_ : nullptr; }

  // Render targets: the framebuffer drawing into the texture (device thread).
  GLuint Framebuffer() {
    if (framebuffer_ == 0) {
      const GLuint texture = Name();
      glGenFramebuffers(1, &framebuffer_);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    return framebuffer_;
  }

 private:
  // The pixels OpenGL holds, back in memory for a lock: only on the device's
  // thread (its context current), as OpenGL is not reachable elsewhere.
  bool OnDeviceThread() const {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    return shared_->device != nullptr && SDL_GL_GetCurrentContext() == shared_->context;
  }
  bool ReadBack() {
    if (name_ == 0 || !OnDeviceThread()) return false;
    pixels_.reset(static_cast<std::uint32_t*>(std::malloc(static_cast<std::size_t>(width_) * height_ * sizeof(std::uint32_t))));
    if (pixels_ == nullptr) return false;
    glBindTexture(GL_TEXTURE_2D, name_);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels_.get());
    return true;
  }

  std::shared_ptr<DeviceShared> shared_;
  std::unique_ptr<std::uint32_t[], FreeBlock> pixels_;
  bool locked_ = false;
  std::atomic<bool> dirty_{true};
  bool known_ = false;
  VisibleTexels visible_;
  GLuint name_ = 0;
  GLuint framebuffer_ = 0;
};

template <class Base>
class BufferImpl final : public Base {
 public:
  explicit BufferImpl(std::uint32_t size) : Base(size), bytes_(size) {}
  bool Lock(std::uint32_t offset, std::uint32_t size, void** data) {
    if (data == nullptr) return false;
    *data = nullptr;
    if (offset > bytes_.size() || (size != 0 && size > bytes_.size() - offset)) return false;
    *data = bytes_.data() + offset;
    return true;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

using VertexBufferImpl = BufferImpl<VertexBuffer>;
using IndexBufferImpl = BufferImpl<IndexBuffer>;

// The picture of every frame is drawn into this 640x480 target; Present copies
// it to the window (scaled in full screen). RGB only, like the display format:
// destination alpha reads as 1.
constexpr GLenum kBackBufferFormat = GL_RGB8;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform vec2 uPixelToClip;
noperspective out vec4 vColour;
noperspective out vec2 vUv;
flat out float vWeight;
void main() {
  // Pixel (i, j) is centred on (i, j) for us and on (i + 0.5, j + 0.5) for OpenGL.
  // Row 0 of every target is at the bottom of its OpenGL framebuffer, so the
  // framebuffer holds the picture top row first, like our pixel arrays.
  gl_Position = vec4((aPosition.xy + 0.5) * uPixelToClip - 1.0, 0.0, 1.0);
  vColour = aColour;
  vUv = aUv;
  vWeight = aPosition.z;
}
)";

// The texture stage and the alpha test come in as constants (one program per
// combination in use): a software renderer runs straight code much faster
// than code that branches on uniforms.
const char* const kFragmentShader = R"(
noperspective in vec4 vColour;
noperspective in vec2 vUv;
flat in float vWeight;
uniform sampler2D uTexture;
uniform int uAlphaRef;
out vec4 fragColour;
vec4 Arg(int a, vec4 t) { return a == 2 ? t : vColour; }
vec4 Stage(int op, int arg1, int arg2, vec4 t) {
  return op == 2 ? Arg(arg1, t) : (op == 3 ? Arg(arg2, t) : Arg(arg1, t) * Arg(arg2, t));
}
bool AlphaPasses(int a) {
  switch (ALPHA_FUNC) {
    case 1: return false;
    case 2: return a < uAlphaRef;
    case 3: return a == uAlphaRef;
    case 4: return a <= uAlphaRef;
    case 5: return a > uAlphaRef;
    case 6: return a != uAlphaRef;
    case 7: return a >= uAlphaRef;
    default: return true;
  }
}
void main() {
  vec4 t = HAS_TEXTURE != 0 ? texture(uTexture, vUv) : vec4(1.0);
  vec4 c = vec4(Stage(COLOUR_OP, COLOUR_ARG1, COLOUR_ARG2, t).rgb, Stage(ALPHA_OP, ALPHA_ARG1, ALPHA_ARG2, t).a);
  if (ALPHA_FUNC != 0 && !AlphaPasses(int(floor(clamp(c.a, 0.0, 1.0) * 255.0 + 0.5)))) discard;
  // Blended and additive draws in one run: the colour comes weighted by its
  // alpha, and an additive draw (a negative weight: how many times it was
  // drawn) leaves the target's share whole. The weighing is the blender's
  // own, in whole steps of a byte rounded as it rounds, so the picture stays
  // the same to the bit.
  if (PREMULTIPLIED != 0) {
    vec4 q = floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5);
    vec3 p = floor(q.rgb * q.a / 255.0 + 0.5);
    c = vWeight < 0.0 ? vec4(min(p * -vWeight, 255.0) / 255.0, 0.0) : vec4(p / 255.0, q.a / 255.0);
  }
  fragColour = c;
}
)";

// Present: the back buffer over the whole viewport, its row 0 at the top.
// Drawn as a four-vertex strip with no vertex data.
const char* const kPresentVertexShader = R"(#version 330 core
noperspective out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
  vUv = vec2(corner.x, 1.0 - corner.y);
}
)";

const char* const kPresentFragmentShader = R"(#version 330 core
noperspective in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColour;
void main() { fragColour = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

GLuint CompileShader(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "shader: %s", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The program of two compiled shaders, or 0 when they do not link. The
// fragment shader goes with the program; the vertex shader stays the caller's.
GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  glDetachShader(program, fragmentShader);
  glDeleteShader(fragmentShader);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLenum GlBlend(Blend b) {
  switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColour: return GL_SRC_COLOR;
    case Blend::InvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColour: return GL_DST_COLOR;
    case Blend::InvDestColour: return GL_ONE_MINUS_DST_COLOR;
  }
  return GL_ONE;
}

GLint GlFilter(Filter f) { return f == Filter::Linear ? GL_LINEAR : GL_NEAREST; }
GLint GlAddress(Address a) { return a == Address::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

class GlDevice final : public GraphicsDevice {
 public:
  GlDevice(SDL_Window* window, SDL_GLContext context)
      : window_(window), context_(context), shared_(std::make_shared<DeviceShared>()) {
    shared_->device = this;
    shared_->context = context;
    std::lock_guard<std::mutex> guard(LiveMutex());
    Live().push_back(this);
  }

  ~GlDevice() override {
    {
      std::lock_guard<std::mutex> guard(shared_->mutex);
      shared_->device = nullptr;
      shared_->unprepared.clear();
    }
    // Another device's context may be the current one (tests keep one
    // device for a whole run while others come and go): it is made current
    // again once ours is gone.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window_, context_);
    Hold(stream_, static_cast<VertexBufferImpl*>(nullptr));
    Hold(indices_, static_cast<IndexBufferImpl*>(nullptr));
    if (target_ != nullptr) target_->Release();
    if (backBufferSurface_ != nullptr) backBufferSurface_->Release();
    DeleteDead();
    glDeleteFramebuffers(1, &backBufferFramebuffer_);
    glDeleteTextures(1, &backBufferTexture_);
    glDeleteFramebuffers(1, &offScreenFramebuffer_);
    glDeleteTextures(1, &offScreenTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteSamplers(1, &sampler_);
    for (auto& entry : programs_) glDeleteProgram(entry.second.id);
    glDeleteProgram(presentProgram_);
    glDeleteShader(vertexShader_);
    SDL_GL_DeleteContext(context_);
    GlDevice* other = nullptr;
    {
      std::lock_guard<std::mutex> guard(LiveMutex());
      std::vector<GlDevice*>& live = Live();
      live.erase(std::remove(live.begin(), live.end(), this), live.end());
      if (!live.empty()) other = live.back();
    }
    if (previousContext != nullptr && previousContext != context_) {
      SDL_GL_MakeCurrent(previousWindow, previousContext);
    } else if (previousContext == context_ && other != nullptr) {
      // Ours was the current one: the device made before it (a test's
      // shared one, kept while others come and go) works on without it.
      SDL_GL_MakeCurrent(other->window_, other->context_);
    }
  }

  // The devices alive, oldest first.
  static std::mutex& LiveMutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<GlDevice*>& Live() {
    static std::vector<GlDevice*> live;
    return live;
  }

  bool Init(bool vsync) {
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);  // not every driver can choose; keep going

    vertexShader_ = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    if (vertexShader_ == 0) return false;

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));

    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);

    glGenTextures(1, &backBufferTexture_);
    glBindTexture(GL_TEXTURE_2D, backBufferTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, kBackBufferFormat, kScreenWidth, kScreenHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    // Present samples the back buffer on unit 1, which no sampler object
    // overrides: the texture's own filter and wrap apply there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, backBufferTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    presentProgram_ = BuildPresentProgram();
    if (presentProgram_ == 0) return false;
    glGenFramebuffers(1, &backBufferFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, backBufferFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backBufferTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    backBufferSurface_ = new SurfaceImpl(nullptr, backBufferFramebuffer_, kScreenWidth, kScreenHeight);
    target_ = backBufferSurface_;
    target_->AddRef();
    BindTarget();
    if (UseProgram(ProgramKey(states_, false)) == nullptr) return false;  // the shaders work here
    ApplyAllStates();
    return glGetError() == GL_NO_ERROR;
  }

  // Frame -------------------------------------------------------------------
  Result BeginScene() override {
    if (inScene_) return Result::Failed;
    inScene_ = true;
    return Result::Ok;
  }

  Result EndScene() override {
    if (!inScene_) return Result::Failed;
    inScene_ = false;
    Flush();
    return Result::Ok;
  }

  Result Present() override {
    Flush();
    DeleteDead();
    if (lossPending_) {
      lossPending_ = false;
      lost_ = true;
    }
    if (lost_) return Result::DeviceLost;

    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const Window::Rect rect = FitPicture(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Bars around the picture are cleared; a picture over the whole window
    // leaves nothing to clear.
    if (rect.x != 0 || rect.y != 0 || rect.width != w || rect.height != h) {
      glViewport(0, 0, w, h);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawBackBufferInto(rect, h);
    SDL_GL_SwapWindow(window_);
    BindTarget();
    return Result::Ok;
  }

  void Clear(std::uint32_t argb) override {
    Flush();
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  Result TestCooperativeLevel() override {
    if (!lost_) return Result::Ok;
    if (lostChecks_ > 0) {
      --lostChecks_;
      return Result::DeviceLost;
    }
    return Result::DeviceNotReset;
  }

  Result Reset() override {
    if (LiveDeviceResources() > 0) return Result::Failed;
    // References the caller still holds to the back buffer block a Reset.
    const int deviceRefs = 1 + (target_ == backBufferSurface_ ? 1 : 0);
    if (backBufferSurface_->Refs() > deviceRefs) return Result::Failed;
    Flush();
    lost_ = false;
    lossPending_ = false;
    lostChecks_ = 0;
    inScene_ = false;
    SetTargetSurface(backBufferSurface_);
    texture_ = nullptr;
    Hold(stream_, static_cast<VertexBufferImpl*>(nullptr));
    Hold(indices_, static_cast<IndexBufferImpl*>(nullptr));
    states_ = RenderStates{};
    ApplyAllStates();
    return Result::Ok;
  }

  // Resources -----------------------------------------------------------------
  Texture* CreateTexture(int width, int height, Usage usage) override {
    if (width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize) return nullptr;
    auto* texture = new TextureImpl(shared_, width, height, usage);
    if (usage == Usage::Managed) {
      std::lock_guard<std::mutex> guard(shared_->mutex);
      shared_->unprepared.insert(texture);
    }
    if (usage == Usage::RenderTarget) {
      // Made at once on the device thread, cleared to transparent black.
      Flush();
      glBindFramebuffer(GL_FRAMEBUFFER, texture->Framebuffer());
      const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      BindTarget();
      if (!complete) {
        texture->Release();
        return nullptr;
      }
    }
    return texture;
  }

  VertexBuffer* CreateVertexBuffer(std::uint32_t sizeBytes) override {
    if (sizeBytes == 0) return nullptr;
    return new VertexBufferImpl(sizeBytes);
  }

  IndexBuffer* CreateIndexBuffer(std::uint32_t sizeBytes) override {
    if (sizeBytes == 0) return nullptr;
    return new IndexBufferImpl(sizeBytes);
  }

  Surface* GetBackBuffer() override {
    backBufferSurface_->AddRef();
    return backBufferSurface_;
  }

  Surface* GetRenderTarget() override {
    target_->AddRef();
    return target_;
  }

  Result SetRenderTarget(Surface* target) override {
    if (target == nullptr) return Result::Failed;
    auto* surface = static_cast<SurfaceImpl*>(target);
    if (surface == target_) return Result::Ok;
    Flush();
    SetTargetSurface(surface);
    return Result::Ok;
  }

  // States --------------------------------------------------------------------
  void SetZEnable(bool on) override { states_.zEnable = on; }
  void SetCullMode(Cull mode) override { Change(states_.cullMode, mode); }
  void SetDitherEnable(bool on) override { states_.ditherEnable = on; }
  void SetLighting(bool on) override { states_.lighting = on; }
  void SetAlphaBlendEnable(bool on) override { Change(states_.alphaBlendEnable, on); }
  void SetSrcBlend(Blend factor) override { Change(states_.srcBlend, factor); }
  void SetDestBlend(Blend factor) override { Change(states_.destBlend, factor); }
  void SetAlphaTestEnable(bool on) override { Change(states_.alphaTestEnable, on); }
  void SetAlphaFunc(Compare func) override { Change(states_.alphaFunc, func); }
  void SetAlphaRef(int ref) override { Change(states_.alphaRef, std::clamp(ref, 0, 255)); }
  void SetMinFilter(Filter filter) override { Change(states_.minFilter, filter); }
  void SetMagFilter(Filter filter) override { Change(states_.magFilter, filter); }
  void SetAddressU(Address mode) override { Change(states_.addressU, mode); }
  void SetAddressV(Address mode) override { Change(states_.addressV, mode); }
  void SetBorderColour(std::uint32_t argb) override { states_.borderColour = argb; }
  void SetColourOp(TextureOp op) override { Change(states_.colourOp, op); }
  void SetColourArg1(TextureArg arg) override { Change(states_.colourArg1, arg); }
  void SetColourArg2(TextureArg arg) override { Change(states_.colourArg2, arg); }
  void SetAlphaOp(TextureOp op) override { Change(states_.alphaOp, op); }
  void SetAlphaArg1(TextureArg arg) override { Change(states_.alphaArg1, arg); }
  void SetAlphaArg2(TextureArg arg) override { Change(states_.alphaArg2, arg); }
  const RenderStates& States() const override { return states_; }

  // Drawing -------------------------------------------------------------------
  void SetFVF(std::uint32_t fvf) override { fvf_ = fvf; }

  // Bound buffers are held (as Direct3D does), so releasing one while it is
  // bound cannot leave a dangling stream.
  void SetStreamSource(VertexBuffer* buffer, std::uint32_t offsetBytes, std::uint32_t stride) override {
    Hold(stream_, static_cast<VertexBufferImpl*>(buffer));
    streamOffset_ = offsetBytes;
    streamStride_ = stride;
  }

  void SetIndices(IndexBuffer* buffer) override { Hold(indices_, static_cast<IndexBufferImpl*>(buffer)); }
  void SetTexture(Texture* texture) override { texture_ = static_cast<TextureImpl*>(texture); }

  Result DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) override {
    const Vertex* vertices = nullptr;
    std::uint32_t available = 0;
    if (!Stream(vertices, available) || primitiveCount == 0) return Result::Failed;
    const std::uint64_t needed = VertexCount(type, primitiveCount);
    if (startVertex > available || needed > available - startVertex) return Result::Failed;
    PrepareBatch(FullAlpha(vertices + startVertex, needed));
    if (type == PrimitiveType::TriangleStrip && primitiveCount == 2) {
      // A quad: only the part of it that can show is filled.
      const Vertex(&quad)[4] = *reinterpret_cast<const Vertex(*)[4]>(vertices + startVertex);
      Vertex outline[kOutlineCorners];
      if (Outline(quad, outline) == kOutlineCorners) {
        const Vertex fan[6] = {outline[0], outline[1], outline[2], outline[0], outline[2], outline[3]};
        if (!AddedAgain(fan, 6)) AppendTriangles(PrimitiveType::TriangleList, 2, [&](std::uint32_t k) { return fan[k]; });
        return Result::Ok;
      }
      Vertex trimmed[4];
      switch (Trim(quad, trimmed)) {
        case QuadTrim::Nothing:
          return Result::Ok;
        case QuadTrim::Trimmed:
          if (!AddedAgain(trimmed)) AppendTriangles(type, primitiveCount, [&](std::uint32_t k) { return trimmed[k]; });
          return Result::Ok;
        case QuadTrim::Whole:
          if (AddedAgain(quad)) return Result::Ok;
          break;
      }
    }
    AppendTriangles(type, primitiveCount, [&](std::uint32_t k) { return vertices[startVertex + k]; });
    return Result::Ok;
  }

  Result DrawIndexedPrimitive(PrimitiveType type, int baseVertexIndex, std::uint32_t /*minIndex*/,
                              std::uint32_t /*numVertices*/, std::uint32_t startIndex,
                              std::uint32_t primitiveCount) override {
    const Vertex* vertices = nullptr;
    std::uint32_t available = 0;
    if (!Stream(vertices, available) || indices_ == nullptr || primitiveCount == 0) return Result::Failed;
    const auto* index = reinterpret_cast<const std::uint16_t*>(indices_->bytes().data());
    const std::uint64_t indexCount = indices_->bytes().size() / 2;
    const std::uint64_t needed = VertexCount(type, primitiveCount);
    if (startIndex > indexCount || needed > indexCount - startIndex) return Result::Failed;
    // Every vertex read must lie in the stream; a draw that would read past it is refused whole.
    bool fullAlpha = true;
    for (std::uint64_t k = 0; k < needed; ++k) {
      const std::int64_t v = baseVertexIndex + static_cast<std::int64_t>(index[startIndex + k]);
      if (v < 0 || v >= static_cast<std::int64_t>(available)) return Result::Failed;
      fullAlpha = fullAlpha && (vertices[v].colour >> 24) == 0xFF;
    }
    PrepareBatch(fullAlpha);
    AppendTriangles(type, primitiveCount,
                    [&](std::uint32_t k) { return vertices[baseVertexIndex + index[startIndex + k]]; });
    return Result::Ok;
  }

  // Read-back -----------------------------------------------------------------
  bool ReadBackBuffer(Image& out) override { return ReadSurface(backBufferSurface_, out); }

  bool ReadSurface(Surface* surface, Image& out) override {
    if (surface == nullptr) return false;
    auto* s = static_cast<SurfaceImpl*>(surface);
    Flush();
    Image image(s->Width(), s->Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s->Width(), s->Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    BindTarget();
    if (glGetError() != GL_NO_ERROR) return false;
    out = std::move(image);
    return true;
  }

  void SimulateLoss(int lostChecks) {
    lossPending_ = true;
    lostChecks_ = std::max(lostChecks, 0);
  }

  int LiveDeviceResources() const override {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    return shared_->liveDeviceResources;
  }

  void RecordTriangles(std::vector<Vertex>* sink) { recording_ = sink; }

  int PrepareTextures() override {
    std::vector<TextureImpl*> waiting;
    {
      std::lock_guard<std::mutex> guard(shared_->mutex);
      if (shared_->unprepared.empty()) return 0;
      // Held while they are prepared, whichever thread lets them go meanwhile.
      for (TextureImpl* texture : shared_->unprepared) {
        if (texture->TakeReference()) waiting.push_back(texture);
      }
      shared_->unprepared.clear();
    }
    Flush();  // draws already gathered keep the pixels they were given
    // The pictures let go since the last frame (a set being replaced) go
    // before their successors are added to the driver's memory.
    DeleteDead();
    std::vector<GLuint> names;
    names.reserve(waiting.size());
    for (TextureImpl* texture : waiting) names.push_back(texture->Name());
    DrawOnceOffScreen(names);
    for (TextureImpl* texture : waiting) texture->Release();
    return static_cast<int>(names.size());
  }

  // Called by a dying texture (any thread, shared mutex held).
  void Forget(const TextureImpl* texture) {
    if (texture_ == texture) texture_ = nullptr;
  }
  // The same: on the device's thread, a texture no gathered draw still uses
  // goes at once, so that the driver's memory is free for the next set
  // before it is loaded. False when it must wait for the frame boundary.
  bool DeleteUnusedTexture(GLuint name) {
    if (SDL_GL_GetCurrentContext() != context_) return false;
    for (const Run& run : runs_) {
      if (run.texture == name) return false;
    }
    glDeleteTextures(1, &name);
    return true;
  }

 private:
  static constexpr int kMaxTextureSize = 8192;

  template <class T>
  static void Hold(T*& slot, T* object) {
    if (object == slot) return;
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
  }

  // A draw starts a new run when its states differ from the run's.
  template <class T>
  void Change(T& field, T value) {
    field = value;
  }

  static bool FullAlpha(const Vertex* vertices, std::uint64_t count) {
    for (std::uint64_t k = 0; k < count; ++k) {
      if ((vertices[k].colour >> 24) != 0xFF) return false;
    }
    return true;
  }

  static std::uint64_t VertexCount(PrimitiveType type, std::uint32_t primitives) {
    return type == PrimitiveType::TriangleStrip ? std::uint64_t{primitives} + 2 : std::uint64_t{primitives} * 3;
  }

  bool Stream(const Vertex*& vertices, std::uint32_t& count) const {
    if (stream_ == nullptr || fvf_ != kVertexFormat || streamStride_ != sizeof(Vertex)) return false;
    const auto& bytes = stream_->bytes();
    if (streamOffset_ > bytes.size() || streamOffset_ % alignof(Vertex) != 0) return false;
    vertices = reinterpret_cast<const Vertex*>(bytes.data() + streamOffset_);
    count = static_cast<std::uint32_t>((bytes.size() - streamOffset_) / sizeof(Vertex));
    return true;
  }

  // Draws are gathered for the whole stretch between target changes, clears
  // and read-backs: one vertex upload, then one OpenGL draw per run of equal
  // texture and states. (A software renderer waits for its queued frame each
  // time a buffer in use is replaced, so uploading per draw would be slow.)
  //
  // On the back buffer, draws blended by source alpha, over the target's
  // 1 - alpha or added to it, share one run: the shader weighs the colour
  // by alpha itself and says per draw what is left of the target. (The
  // back buffer keeps no alpha, so the alpha it would have written does not
  // matter; render targets keep theirs and their draws are sent as they
  // are.) A quad drawn again at once in such an additive run is drawn once
  // with its light counted twice: the sum saturates where the passes would.
  //
  // A draw blended over the target with full alpha at every pixel (an opaque
  // picture such as a far background) replaces what lies under it: it goes
  // unblended, the same picture for less work a pixel.
  void PrepareBatch(bool verticesOpaque) {
    GLuint name = 0;
    if (texture_ != nullptr) {
      if (!runs_.empty() && texture_->Dirty()) Flush();  // earlier draws keep the old pixels
      name = texture_->Name();
    }
    RenderStates states = states_;
    const bool textureOpaque = texture_ == nullptr || (texture_->Visible() != nullptr && texture_->Visible()->opaque);
    if (ReplacesTarget(states, textureOpaque, verticesOpaque)) states.alphaBlendEnable = false;
    const bool shared = target_ == backBufferSurface_ && states.alphaBlendEnable &&
                        states.srcBlend == Blend::SrcAlpha &&
                        (states.destBlend == Blend::InvSrcAlpha || states.destBlend == Blend::One);
    weight_ = 0;
    if (shared) {
      weight_ = states.destBlend == Blend::One ? -1.0f : 0.0f;
      states.srcBlend = Blend::One;
      states.destBlend = Blend::InvSrcAlpha;
    }
    if (runs_.empty() || runs_.back().texture != name || runs_.back().premultiplied != shared ||
        !(runs_.back().states == states)) {
      runs_.push_back(Run{states, name, static_cast<GLint>(batch_.size()), 0, shared, 0});
    }
  }

  // The listed triangles are the last ones of the batch's additive run:
  // they are counted once more there.
  bool AddedAgain(const Vertex* listed, int count) {
    if (weight_ >= 0 || runs_.back().count < count) return false;
    Vertex* last = batch_.data() + batch_.size() - count;
    for (int k = 0; k < count; ++k) {
      const Vertex& a = last[k];
      const Vertex& b = listed[k];
      if (a.z >= 0 || a.x != b.x || a.y != b.y || a.colour != b.colour || a.u != b.u || a.v != b.v) return false;
    }
    for (int k = 0; k < count; ++k) last[k].z -= 1.0f;
    runs_.back().weights |= kAddedAgain;
    return true;
  }
  bool AddedAgain(const Vertex (&quad)[4]) {
    const Vertex listed[6] = {quad[0], quad[1], quad[2], quad[2], quad[1], quad[3]};
    return AddedAgain(listed, 6);
  }

  int Outline(const Vertex (&quad)[4], Vertex (&out)[kOutlineCorners]) const {
    if (texture_ == nullptr || texture_->Visible() == nullptr) return 0;
    const TexelOutline* outline = OutlineThatShows(*texture_->Visible(), states_);
    if (outline == nullptr) return 0;
    return OutlineQuad(quad, *outline, texture_->Width(), texture_->Height(), states_, out);
  }

  QuadTrim Trim(const Vertex (&quad)[4], Vertex (&out)[4]) const {
    if (texture_ == nullptr || texture_->Visible() == nullptr) return QuadTrim::Whole;
    const TexelBox* box = BoxThatShows(*texture_->Visible(), states_);
    if (box == nullptr) return QuadTrim::Whole;
    return TrimQuad(quad, *box, texture_->Width(), texture_->Height(), states_, out);
  }

  template <class Fetch>
  void AppendTriangles(PrimitiveType type, std::uint32_t primitives, Fetch fetch) {
    const std::size_t before = batch_.size();
    for (std::uint32_t t = 0; t < primitives; ++t) {
      if (type == PrimitiveType::TriangleList) {
        batch_.push_back(fetch(3 * t));
        batch_.push_back(fetch(3 * t + 1));
        batch_.push_back(fetch(3 * t + 2));
      } else if ((t & 1) == 0) {
        batch_.push_back(fetch(t));
        batch_.push_back(fetch(t + 1));
        batch_.push_back(fetch(t + 2));
      } else {  // odd strip triangles keep the winding of the strip
        batch_.push_back(fetch(t + 1));
        batch_.push_back(fetch(t));
        batch_.push_back(fetch(t + 2));
      }
    }
    runs_.back().count += static_cast<GLsizei>(batch_.size() - before);
    if (runs_.back().premultiplied) {
      for (std::size_t k = before; k < batch_.size(); ++k) batch_[k].z = weight_;
      runs_.back().weights |= weight_ < 0 ? kAdded : kBlended;
    }
    if (recording_ != nullptr) {
      recording_->insert(recording_->end(), batch_.begin() + static_cast<std::ptrdiff_t>(before), batch_.end());
    }
  }

  void Flush() {
    if (runs_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    for (const Run& run : runs_) {
      // A shared run that holds draws of one kind only goes to the blender as
      // they came: the plain program costs a software renderer a good part
      // less per pixel than the one weighing colour by alpha, for the same
      // picture.
      RenderStates states = run.states;
      bool premultiplied = run.premultiplied;
      if (premultiplied && (run.weights == kBlended || run.weights == kAdded)) {
        premultiplied = false;
        states.srcBlend = Blend::SrcAlpha;
        states.destBlend = run.weights == kAdded ? Blend::One : Blend::InvSrcAlpha;
      }
      Program* program = UseProgram(ProgramKey(states, run.texture != 0, premultiplied));
      if (program == nullptr) continue;  // cannot happen once the first program compiled
      ApplyDrawStates(states);
      if (program->alphaRef != run.states.alphaRef) {
        program->alphaRef = run.states.alphaRef;
        glUniform1i(program->alphaRefLocation, program->alphaRef);
      }
      if (run.texture != 0) glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    batch_.clear();
    runs_.clear();
  }

  struct Program {
    GLuint id = 0;
    GLint pixelToClipLocation = -1;
    GLint alphaRefLocation = -1;
    int targetWidth = 0;   // what uPixelToClip was last set for
    int targetHeight = 0;
    int alphaRef = -1;
  };

  static std::uint64_t ProgramKey(const RenderStates& s, bool hasTexture, bool premultiplied = false) {
    const auto nibble = [](auto v, int at) { return (static_cast<std::uint64_t>(v) & 0xF) << at; };
    return nibble(s.colourOp, 0) | nibble(s.colourArg1, 4) | nibble(s.colourArg2, 8) | nibble(s.alphaOp, 12) |
           nibble(s.alphaArg1, 16) | nibble(s.alphaArg2, 20) | nibble(hasTexture ? 1 : 0, 24) |
           nibble(s.alphaTestEnable ? static_cast<int>(s.alphaFunc) : 0, 28) | nibble(premultiplied ? 1 : 0, 32);
  }

  // Makes the program of `key` current (compiling it the first time) with
  // uPixelToClip matching the current target.
  Program* UseProgram(std::uint64_t key) {
    auto found = programs_.find(key);
    if (found == programs_.end()) {
      Program program;
      program.id = BuildProgram(key);
      if (program.id == 0) return nullptr;
      program.pixelToClipLocation = glGetUniformLocation(program.id, "uPixelToClip");
      program.alphaRefLocation = glGetUniformLocation(program.id, "uAlphaRef");
      glUseProgram(program.id);
      glUniform1i(glGetUniformLocation(program.id, "uTexture"), 0);
      found = programs_.emplace(key, program).first;
      currentProgram_ = 0;
    }
    Program& program = found->second;
    if (currentProgram_ != program.id) {
      glUseProgram(program.id);
      currentProgram_ = program.id;
    }
    if (program.targetWidth != target_->Width() || program.targetHeight != target_->Height()) {
      program.targetWidth = target_->Width();
      program.targetHeight = target_->Height();
      glUniform2f(program.pixelToClipLocation, 2.0f / static_cast<float>(program.targetWidth),
                  2.0f / static_cast<float>(program.targetHeight));
    }
    return &program;
  }

  GLuint BuildProgram(std::uint64_t key) {
    const auto field = [key](int at) { return std::to_string((key >> at) & 0xF); };
    const std::string source = "#version 330 core\n#define COLOUR_OP " + field(0) + "\n#define COLOUR_ARG1 " +
                               field(4) + "\n#define COLOUR_ARG2 " + field(8) + "\n#define ALPHA_OP " +
                               field(12) + "\n#define ALPHA_ARG1 " + field(16) + "\n#define ALPHA_ARG2 " +
                               field(20) + "\n#define HAS_TEXTURE " + field(24) + "\n#define ALPHA_FUNC " +
                               field(28) + "\n#define PREMULTIPLIED " + field(32) + "\n" + kFragmentShader;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, source.c_str());
    if (fs == 0) return 0;
    return LinkProgram(vertexShader_, fs);
  }

  GLuint BuildPresentProgram() {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, kPresentVertexShader);
    const GLuint fs = vs != 0 ? CompileShader(GL_FRAGMENT_SHADER, kPresentFragmentShader) : 0;
    const GLuint program = fs != 0 ? LinkProgram(vs, fs) : 0;
    glDeleteShader(vs);  // it goes with the program
    if (program != 0) {
      glUseProgram(program);
      glUniform1i(glGetUniformLocation(program, "uPicture"), 1);
      glUseProgram(0);
      currentProgram_ = 0;
    }
    return program;
  }

  void ApplyAllStates() {
    applied_ = RenderStates{};
    appliedValid_ = false;
    ApplyDrawStates(states_);
  }

  // Sends the states a draw depends on, only those that changed since last time.
  void ApplyDrawStates(const RenderStates& s) {
    const RenderStates& a = applied_;
    const bool all = !appliedValid_;
    if (all || s.cullMode != a.cullMode) {
      if (s.cullMode == Cull::None) {
        glDisable(GL_CULL_FACE);
      } else {
        // Screen y grows downwards and reaches OpenGL unflipped, so what the
        // screen shows counter-clockwise OpenGL sees clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(s.cullMode == Cull::CounterClockwise ? GL_BACK : GL_FRONT);
      }
    }
    if (all || s.alphaBlendEnable != a.alphaBlendEnable) {
      if (s.alphaBlendEnable) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    }
    if (all || s.srcBlend != a.srcBlend || s.destBlend != a.destBlend) {
      glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.destBlend));
    }
    if (all || s.minFilter != a.minFilter) glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GlFilter(s.minFilter));
    if (all || s.magFilter != a.magFilter) glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GlFilter(s.magFilter));
    if (all || s.addressU != a.addressU) glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GlAddress(s.addressU));
    if (all || s.addressV != a.addressV) glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GlAddress(s.addressV));
    applied_ = s;
    appliedValid_ = true;
  }

  void SetTargetSurface(SurfaceImpl* surface) {
    surface->AddRef();
    if (target_ != nullptr) target_->Release();
    target_ = surface;
    BindTarget();
  }

  // Each texture drawn once over a target of one pixel of its own: a driver
  // that defers an upload or the setting up of a sampler until the picture is
  // first used does it here rather than in a frame.
  void DrawOnceOffScreen(const std::vector<GLuint>& names) {
    if (names.empty()) return;
    if (offScreenFramebuffer_ == 0) {
      glGenTextures(1, &offScreenTexture_);
      glBindTexture(GL_TEXTURE_2D, offScreenTexture_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
      glGenFramebuffers(1, &offScreenFramebuffer_);
      glBindFramebuffer(GL_FRAMEBUFFER, offScreenFramebuffer_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, offScreenTexture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offScreenFramebuffer_);
    glViewport(0, 0, 1, 1);
    RenderStates plain;
    plain.cullMode = Cull::None;
    if (UseProgram(ProgramKey(plain, true)) != nullptr) {
      ApplyDrawStates(plain);
      // The program maps the current target's pixels: a quad over all of
      // them covers the one pixel.
      const float w = static_cast<float>(target_->Width()) - 0.5f;
      const float h = static_cast<float>(target_->Height()) - 0.5f;
      const Vertex quad[6] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0}, {w, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                              {-0.5f, h, 0, 1, 0xFFFFFFFFu, 0, 1},     {w, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                              {w, h, 0, 1, 0xFFFFFFFFu, 1, 1},         {-0.5f, h, 0, 1, 0xFFFFFFFFu, 0, 1}};
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
      glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
      // A software driver keeps each draw's scene data until its scene is
      // flushed: a few draws to a scene keep that small for a whole set.
      constexpr std::size_t kDrawsPerFlush = 8;
      for (std::size_t i = 0; i < names.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        if ((i + 1) % kDrawsPerFlush == 0) glFlush();
      }
    }
    BindTarget();
  }

  // The back buffer drawn over `rect` of the window (rows counted from the
  // top, in a drawable `drawableHeight` tall) by a program of our own: a
  // software renderer's general blit costs the calling thread several times
  // as much as one plain textured draw.
  void DrawBackBufferInto(const Window::Rect& rect, int drawableHeight) {
    const bool exact = rect.width == kScreenWidth && rect.height == kScreenHeight;
    if (exact != presentExact_) {
      presentExact_ = exact;
      glActiveTexture(GL_TEXTURE1);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, exact ? GL_NEAREST : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, exact ? GL_NEAREST : GL_LINEAR);
      glActiveTexture(GL_TEXTURE0);
    }
    glViewport(rect.x, drawableHeight - rect.y - rect.height, rect.width, rect.height);
    RenderStates plain;
    plain.cullMode = Cull::None;
    ApplyDrawStates(plain);
    glUseProgram(presentProgram_);
    currentProgram_ = presentProgram_;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  void BindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer());
    glViewport(0, 0, target_->Width(), target_->Height());
  }

  void DeleteDead() {
    std::vector<GLuint> textures;
    std::vector<GLuint> framebuffers;
    {
      std::lock_guard<std::mutex> guard(shared_->mutex);
      textures.swap(shared_->deadTextures);
      framebuffers.swap(shared_->deadFramebuffers);
    }
    if (!framebuffers.empty()) glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  std::shared_ptr<DeviceShared> shared_;

  GLuint vertexShader_ = 0;
  std::unordered_map<std::uint64_t, Program> programs_;
  GLuint currentProgram_ = 0;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint sampler_ = 0;
  GLuint backBufferTexture_ = 0;
  GLuint backBufferFramebuffer_ = 0;
  GLuint presentProgram_ = 0;
  bool presentExact_ = true;
  GLuint offScreenTexture_ = 0;
  GLuint offScreenFramebuffer_ = 0;
  SurfaceImpl* backBufferSurface_ = nullptr;
  SurfaceImpl* target_ = nullptr;

  RenderStates states_;
  RenderStates applied_;
  bool appliedValid_ = false;

  std::uint32_t fvf_ = 0;
  VertexBufferImpl* stream_ = nullptr;
  std::uint32_t streamOffset_ = 0;
  std::uint32_t streamStride_ = 0;
  IndexBufferImpl* indices_ = nullptr;
  TextureImpl* texture_ = nullptr;

  struct Run {
    RenderStates states;
    GLuint texture;
    GLint first;
    GLsizei count;
    bool premultiplied;
    int weights;  // kBlended | kAdded | kAddedAgain: what a shared run holds
  };
  static constexpr int kBlended = 1, kAdded = 2, kAddedAgain = 4;
  std::vector<Vertex> batch_;
  std::vector<Run> runs_;
  float weight_ = 0;  // what the shader is told of the draws appended now
  std::vector<Vertex>* recording_ = nullptr;

  bool inScene_ = false;
  bool lossPending_ = false;
  bool lost_ = false;
  int lostChecks_ = 0;
};

SurfaceImpl::SurfaceImpl(TextureImpl* texture, GLuint framebuffer, int w, int h)
    : Surface(w, h), texture_(texture), framebuffer_(framebuffer) {
  if (texture_ != nullptr) texture_->AddRef();
}

SurfaceImpl::~SurfaceImpl() {
  if (texture_ != nullptr) texture_->Release();
}

TextureImpl::~TextureImpl() {
  std::lock_guard<std::mutex> guard(shared_->mutex);
  if (usage_ != Usage::Managed) --shared_->liveDeviceResources;
  shared_->unprepared.erase(this);
  if (shared_->device == nullptr) return;  // the context and its names are gone
  shared_->device->Forget(this);
  if (framebuffer_ != 0) shared_->deadFramebuffers.push_back(framebuffer_);
  if (name_ != 0 && (framebuffer_ != 0 || !shared_->device->DeleteUnusedTexture(name_))) {
    shared_->deadTextures.push_back(name_);
  }
}

}  // namespace

bool Texture::LockRect(LockedRect& out) { return static_cast<TextureImpl*>(this)->Lock(out); }
void Texture::UnlockRect() { static_cast<TextureImpl*>(this)->Unlock(); }

Surface* Texture::GetSurfaceLevel() {
  if (usage_ != Usage::RenderTarget) return nullptr;
  auto* self = static_cast<TextureImpl*>(this);
  return new SurfaceImpl(self, self->Framebuffer(), width_, height_);
}

bool VertexBuffer::Lock(std::uint32_t offsetBytes, std::uint32_t sizeBytes, void** data) {
  return static_cast<VertexBufferImpl*>(this)->Lock(offsetBytes, sizeBytes, data);
}
void VertexBuffer::Unlock() {}

bool IndexBuffer::Lock(std::uint32_t offsetBytes, std::uint32_t sizeBytes, void** data) {
  return static_cast<IndexBufferImpl*>(this)->Lock(offsetBytes, sizeBytes, data);
}
void IndexBuffer::Unlock() {}

GraphicsDevice::GraphicsDevice() {
  static std::atomic<std::uint64_t> made{0};
  serial_ = ++made;
}

// Every device is a GlDevice.
void SimulateDeviceLoss(GraphicsDevice& device, int lostChecks) { static_cast<GlDevice&>(device).SimulateLoss(lostChecks); }

void RecordTriangles(GraphicsDevice& device, std::vector<Vertex>* sink) {
  static_cast<GlDevice&>(device).RecordTriangles(sink);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(Window& window, const DeviceSettings& settings) {
  auto* sdlWindow = static_cast<SDL_Window*>(window.NativeHandle());
  if (sdlWindow == nullptr) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (context == nullptr) return nullptr;
  detail::KeepGlDriversLoaded();
  auto device = std::make_unique<GlDevice>(sdlWindow, context);
  if (!device->Init(settings.vsync)) return nullptr;
  return device;
}

}  // namespace plat
