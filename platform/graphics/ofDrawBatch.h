#pragma once
// A scope in which many textured meshes are drawn one after the other, so that
// the GL state every mesh draw and texture bind would save and put back is set
// once for the whole run of draws and put back once at its end.

/// While one lives, ofMesh::draw and ofTexture::bind/unbind on texture unit 0
/// stop saving and restoring their GL state per call: the vertex and texture
/// coordinate arrays stay enabled between draws, the last texture bound on
/// unit 0 stays bound and GL_TEXTURE_2D stays enabled there, and the batch
/// remembers what these were when it first needed them. When the outermost
/// batch ends, or when `settle` is called, all of it is put back: to the code
/// around the batch GL state is left as found.
///
/// Immediate-mode drawing of this platform (shapes, outlines, bitmap text)
/// and frame buffer begin and end settle first, so that they see the state
/// from before the batch (no texture left bound by the last mesh). Code that
/// makes its own GL calls to draw inside a batch must call `settle` first.
/// Batches nest (only the outermost one restores); they cost nothing while no
/// mesh is drawn. Main thread only; needs a current GL context while meshes or
/// textures are used inside it.
class ofDrawBatch {
public:
    ofDrawBatch();
    /// The outermost batch puts back everything that was set lazily.
    ~ofDrawBatch();
    ofDrawBatch(const ofDrawBatch&) = delete;
    ofDrawBatch& operator=(const ofDrawBatch&) = delete;

    /// Whether a batch is open.
    static bool isOpen();
    /// Puts back the texture binding and client arrays that draws in the open
    /// batch left set; the next draw in the batch sets them again. Nothing
    /// when no batch is open or nothing was left set.
    static void settle();

    // --- For ofMesh and ofTexture ------------------------------------------------

    /// Makes the vertex array enabled, the colour and normal arrays disabled,
    /// unit 0 the client texture unit and no array or element buffer bound,
    /// and the texture coordinate array enabled when `texCoords`. Only in an
    /// open batch.
    static void prepareArrays(bool texCoords);
    /// Binds `texture` on unit 0 (made the active unit) with GL_TEXTURE_2D
    /// enabled, unless that is already so. Only in an open batch.
    static void bindOnUnitZero(unsigned int texture);
    /// Tells the batch that GL texture `texture` is being deleted: GL unbinds
    /// a deleted texture itself, and its name may come back for a new one.
    static void forgetTexture(unsigned int texture);
};
