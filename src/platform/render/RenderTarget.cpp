/*
 * Builds, binds and frees a framebuffer made of a colour texture and a depth renderbuffer. Create
 * frees what was held before and keeps the new set only if GL reports it complete. The object owns
 * the three GL names, so the context that made them must be current when it is destroyed.
 */
#include "platform/render/RenderTarget.h"

#include <cstring>

namespace tf {

namespace {

// Matches by substring in the extension list; a null list counts as not having the extension.
bool HasExtension(const char* name)
{
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return all && std::strstr(all, name) != nullptr;
}

} // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release()
{
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names let Create, a failed Create and the destructor all call this in turn without
    // deleting twice.
    framebuffer_ = color_ = depth_ = 0;
}

bool RenderTarget::Create(int width, int height)
{
    Release();
    width_ = width;
    height_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, which GL's default minifying filter would require. In ES 2,
    // sizes that are not powers of two also need clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Twenty-four bits where the extension offers them: coins stack a few hundredths apart.
    constexpr GLenum kDepth24 = 0x81A6; // GL_DEPTH_COMPONENT24_OES
    glRenderbufferStorage(GL_RENDERBUFFER, HasExtension("GL_OES_depth24") ? kDepth24 : GL_DEPTH_COMPONENT16, width,
                          height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // After a failure framebuffer_ is 0, which Bind would take as the default framebuffer, so
    // callers must check the result.
    if (!complete) Release();
    return complete;
}

void RenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// The viewport keeps the target's size; whoever draws next sets their own.
void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

} // namespace tf
