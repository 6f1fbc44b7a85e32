// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/gl_palette.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

namespace frontend {
namespace {

// OpenGL 2.0 as the shader path needs it, reached through SDL so that the
// program links no GL library of its own.
struct Gl {
  decltype(&glGetError) GetError = nullptr;
  decltype(&glGenTextures) GenTextures = nullptr;
  decltype(&glDeleteTextures) DeleteTextures = nullptr;
  decltype(&glBindTexture) BindTexture = nullptr;
  decltype(&glTexParameteri) TexParameteri = nullptr;
  decltype(&glTexImage2D) TexImage2D = nullptr;
  decltype(&glTexSubImage2D) TexSubImage2D = nullptr;
  decltype(&glPixelStorei) PixelStorei = nullptr;
  decltype(&glViewport) Viewport = nullptr;
  decltype(&glClearColor) ClearColor = nullptr;
  decltype(&glClear) Clear = nullptr;
  decltype(&glDrawArrays) DrawArrays = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM1FPROC Uniform1f = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;

  // False, naming the first function missing, when the context lacks one.
  bool Load(std::string& missing) {
    bool all = true;
    const auto load = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          SDL_GL_GetProcAddress(name));
      if (function == nullptr && all) {
        missing = name;
        all = false;
      }
    };
    load(GetError, "glGetError");
    load(GenTextures, "glGenTextures");
    load(DeleteTextures, "glDeleteTextures");
    load(BindTexture, "glBindTexture");
    load(TexParameteri, "glTexParameteri");
    load(TexImage2D, "glTexImage2D");
    load(TexSubImage2D, "glTexSubImage2D");
    load(PixelStorei, "glPixelStorei");
    load(Viewport, "glViewport");
    load(ClearColor, "glClearColor");
    load(Clear, "glClear");
    load(DrawArrays, "glDrawArrays");
    load(ActiveTexture, "glActiveTexture");
    load(CreateShader, "glCreateShader");
    load(ShaderSource, "glShaderSource");
    load(CompileShader, "glCompileShader");
    load(GetShaderiv, "glGetShaderiv");
    load(GetShaderInfoLog, "glGetShaderInfoLog");
    load(DeleteShader, "glDeleteShader");
    load(CreateProgram, "glCreateProgram");
    load(AttachShader, "glAttachShader");
    load(BindAttribLocation, "glBindAttribLocation");
    load(LinkProgram, "glLinkProgram");
    load(GetProgramiv, "glGetProgramiv");
    load(DeleteProgram, "glDeleteProgram");
    load(UseProgram, "glUseProgram");
    load(GetUniformLocation, "glGetUniformLocation");
    load(Uniform1i, "glUniform1i");
    load(Uniform1f, "glUniform1f");
    load(Uniform2f, "glUniform2f");
    load(VertexAttribPointer, "glVertexAttribPointer");
    load(EnableVertexAttribArray, "glEnableVertexAttribArray");
    return all;
  }
};

constexpr const char* kVertexShader = R"(#version 110
attribute vec2 corner;
varying vec2 where;
void main() {
  where = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sharp scale of the window's other paths: each pixel repeated `factor`
// times, then the result sampled linearly at the target's pixel centres.
// The palette is applied to each of the four neighbours before they blend.
constexpr const char* kFragmentShader = R"(#version 110
uniform sampler2D picture;
uniform sampler2D palette;
uniform vec2 size;
uniform vec2 factor;
uniform float indexed;
varying vec2 where;
vec3 at(vec2 pixel) {
  vec4 texel = texture2D(picture, (pixel + 0.5) / size);
  if (indexed > 0.5) return texture2D(palette, vec2((texel.r * 255.0 + 0.5) / 256.0, 0.5)).rgb;
  return texel.rgb;
}
void main() {
  vec2 enlarged = where * size * factor - 0.5;
  vec2 left = floor(enlarged);
  vec2 weight = enlarged - left;
  vec2 a = clamp(floor((left + 0.5) / factor), vec2(0.0), size - 1.0);
  vec2 b = clamp(floor((left + 1.5) / factor), vec2(0.0), size - 1.0);
  vec3 top = mix(at(a), at(vec2(b.x, a.y)), weight.x);
  vec3 bottom = mix(at(vec2(a.x, b.y)), at(b), weight.x);
  gl_FragColor = vec4(mix(top, bottom, weight.y), 1.0);
}
)";

constexpr GLuint kCornerAttribute = 0;
constexpr std::array<GLfloat, 8> kCorners = {0, 0, 1, 0, 0, 1, 1, 1};

}  // namespace

struct GlPalette::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Gl gl;
  GLuint program = 0;
  GLuint picture = 0;
  GLuint palette = 0;
  GLint size_at = -1;
  GLint factor_at = -1;
  GLint indexed_at = -1;
  // What the picture texture holds.
  Size shown_mode;
  bool shown_indexed = false;
  // What the palette texture holds.
  std::array<uint8_t, 768> shown_palette{};
  bool palette_shown = false;

  void MakeCurrent() const;

  ~State() {
    if (context == nullptr) return;
    MakeCurrent();
    if (program != 0) gl.DeleteProgram(program);
    if (picture != 0) gl.DeleteTextures(1, &picture);
    if (palette != 0) gl.DeleteTextures(1, &palette);
    SDL_GL_DeleteContext(context);
  }

  GLuint Compile(GLenum kind, const char* source, std::string& error) const {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    std::array<char, 512> log{};
    gl.GetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    error = std::string("the palette shader does not compile: ") + log.data();
    gl.DeleteShader(shader);
    return 0;
  }

  bool Build(std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fragment == 0) {
      gl.DeleteShader(vertex);
      return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.BindAttribLocation(program, kCornerAttribute, "corner");
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      error = "the palette shader does not link";
      return false;
    }
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "picture"), 0);
    gl.Uniform1i(gl.GetUniformLocation(program, "palette"), 1);
    size_at = gl.GetUniformLocation(program, "size");
    factor_at = gl.GetUniformLocation(program, "factor");
    indexed_at = gl.GetUniformLocation(program, "indexed");
    gl.VertexAttribPointer(kCornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, kCorners.data());
    gl.EnableVertexAttribArray(kCornerAttribute);

    // Both textures are read texel by texel: the shader blends itself.
    const auto make = [&](GLuint& texture, GLenum unit) {
      gl.GenTextures(1, &texture);
      gl.ActiveTexture(unit);
      gl.BindTexture(GL_TEXTURE_2D, texture);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    make(palette, GL_TEXTURE1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    make(picture, GL_TEXTURE0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gl.GetError() != GL_NO_ERROR) {
      error = "the palette textures could not be made";
      return false;
    }
    return true;
  }
};

bool CpuCarriesOutOpenGl() {
  const auto get_string =
      reinterpret_cast<decltype(&glGetString)>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* text = get_string != nullptr ? get_string(GL_RENDERER) : nullptr;
  if (text == nullptr) return false;
  const std::string_view renderer = reinterpret_cast<const char*>(text);
  for (const std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic"}) {
    if (renderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

std::unique_ptr<GlPalette> GlPalette::Open(SDL_Window* window, std::string& error) {
  auto state = std::make_unique<State>();
  state->window = window;
  state->context = SDL_GL_CreateContext(window);
  if (state->context == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // No vsync: a presented frame must never hold the program up.
  SDL_GL_SetSwapInterval(0);
  std::string missing;
  if (!state->gl.Load(missing)) {
    error = "OpenGL has no " + missing;
    return nullptr;
  }
  if (!state->Build(error)) return nullptr;
  auto palette = std::unique_ptr<GlPalette>(new GlPalette(std::move(state)));
  palette->ShowBlack();
  // The window may be opened on a helper thread (frontend/deferred_window.h):
  // the context is let go here and taken by whichever thread draws.
  SDL_GL_MakeCurrent(window, nullptr);
  return palette;
}

GlPalette::GlPalette(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlPalette::~GlPalette() = default;

void GlPalette::State::MakeCurrent() const {
  if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

void GlPalette::ShowBlack() {
  state_->MakeCurrent();
  const Gl& gl = state_->gl;
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(state_->window);
}

void GlPalette::Present(const vpc::ScreenImage& image, bool pixels_changed,
                        const ScalingOptions& scaling) {
  State& state = *state_;
  state.MakeCurrent();
  const Gl& gl = state.gl;
  const Size mode{image.width, image.height};
  const GLenum format = image.indexed ? GL_LUMINANCE : GL_RGB;
  if (mode != state.shown_mode || image.indexed != state.shown_indexed) {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), mode.width, mode.height, 0, format,
                  GL_UNSIGNED_BYTE, image.pixels.data());
    state.shown_mode = mode;
    state.shown_indexed = image.indexed;
  } else if (pixels_changed) {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mode.width, mode.height, format, GL_UNSIGNED_BYTE,
                     image.pixels.data());
  }
  if (image.indexed && (!state.palette_shown || image.palette != state.shown_palette)) {
    state.shown_palette = image.palette;
    state.palette_shown = true;
    gl.ActiveTexture(GL_TEXTURE1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     image.palette.data());
  }

  Size drawable;
  SDL_GL_GetDrawableSize(state.window, &drawable.width, &drawable.height);
  const Rect placed = PlaceScreen(mode, drawable, scaling);
  const Size factors = PreScaleFactors(mode, {placed.width, placed.height}, {});
  gl.Viewport(0, 0, drawable.width, drawable.height);
  gl.ClearColor(0, 0, 0, 1);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  // OpenGL counts rows from the bottom.
  gl.Viewport(placed.x, drawable.height - placed.y - placed.height, placed.width, placed.height);
  gl.Uniform2f(state.size_at, GLfloat(mode.width), GLfloat(mode.height));
  gl.Uniform2f(state.factor_at, GLfloat(factors.width), GLfloat(factors.height));
  gl.Uniform1f(state.indexed_at, image.indexed ? 1.0F : 0.0F);
  gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  SDL_GL_SwapWindow(state.window);
}

}  // namespace frontend
