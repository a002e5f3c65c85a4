// What a product installs and how its running programs are stopped: the
// programs as relative executable paths (without ".exe") mapped to program ids
// (which also name their firewall rules), the product-type bit it records, and
// the stop step run before an installation. ProgramInstructionQen is the
// variant of this product. Setup and Uninstall both use it, so it holds no
// state of either program beyond its install folder.
//
// Thread: built and given its folder on the UI thread; stopPrograms runs on
// the install worker thread; everything else only reads.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/product/ProductFamily.h"

#include <cstdint>
#include <map>
#include <string>

namespace Kestro {

using ProgramMap = std::map<Q5String, Q5String>;

// Inserts the entry or replaces the id of an existing key.
void programMapSet(ProgramMap& map, const Q5String& relativePath, const Q5String& programId);

class ProgramInstruction {
public:
    virtual ~ProgramInstruction();
    virtual uint32_t programTypes() const = 0;
    virtual void serverPrograms(ProgramMap& map) const = 0;
    virtual void clientPrograms(ProgramMap& map) const = 0;
    // Stops what runs of the product before it is replaced; never fails.
    virtual void stopPrograms() { }

    void setInstallFolder(const Q5String& folder) { m_installFolder = folder; }
    const Q5String& installFolder() const { return m_installFolder; }

protected:
    ProgramInstruction() = default;

private:
    Q5String m_installFolder;
};

class ProgramInstructionQen : public ProgramInstruction {
public:
    explicit ProgramInstructionQen(int32_t productId);

    uint32_t programTypes() const override { return Family::kDesktopClientType; }
    void serverPrograms(ProgramMap& map) const override;
    void clientPrograms(ProgramMap& map) const override;
    void stopPrograms() override;

    // "<install folder>\Client" / "\Server"; empty without an install folder.
    Q5String clientFolder() const;
    Q5String serverFolder() const;

    // Runs "<folder>\<relativeExecutable>" with the argument in double quotes
    // (the program path quoted too, so that blanks in it cannot split it),
    // hidden unless visible, waiting for its end or for input idle, in every
    // active session as the logged-on user or else directly. True when the
    // program does not exist (nothing to stop) or its run reported 0; false
    // when it could not be started or its path holds a double quote.
    static bool runProgram(const Q5String& folder, const wchar_t* relativeExecutable, const wchar_t* argument,
        bool visible, bool waitForEnd, bool asLoggedOnUser);

    // The client's stop argument for an installed build: "/stop" for builds
    // below 61001 (by their first five characters) and for none, else
    // "--stop-all".
    static const wchar_t* clientStopArgument(const std::wstring& installedBuild);

    int32_t componentBit() const { return m_componentBit; }
    int32_t productId() const { return m_productId; }
    int32_t programKind() const { return m_programKind; }

private:
    int32_t m_componentBit;
    int32_t m_productId;
    int32_t m_programKind;
};

}  // namespace Kestro
