#include "core/QoMidiLearnHandler.h"

QoMidiLearnHandler::QoMidiLearnHandler()
{
    initLearnableIds();
}

QoMidiLearnHandler::~QoMidiLearnHandler()
{
    stopTimer();
}

void QoMidiLearnHandler::initLearnableIds()
{
    auto& ids = learnableIds;

    // Step rows.
    static const char* const stepRowStems[] = { "seqrow1_stp_ptch", "seqrow1_stp_oct", "seqrow1_stp_vel",
                                                "seqrow1_stp_gate", "seqrow1_stp_prob", "seqrow1_stp_tie",
                                                "seqrow1_stp_mute", "seqrow2_stp_val", "seqrow2_stp_onoff",
                                                "seqrow3_stp_val", "seqrow3_stp_onoff" };
    for (int n = 1; n <= 16; ++n)
        for (auto* stem : stepRowStems)
            ids.add (juce::String (stem) + juce::String (n));

    // Row settings.
    static const char* const rowSettings[] = { "_onoff", "_clkcurv", "_seqdir", "_seqspd", "_seqstrt", "_seqsize" };
    for (int row = 1; row <= 3; ++row)
        for (auto* setting : rowSettings)
            ids.add ("seqrow" + juce::String (row) + setting);

    // Sequencer settings.
    ids.addArray ({ "seq1set_goct", "seq1set_transp", "seq1set_transp_prepost", "seq1set_kbrange", "seq1set_swing",
                    "seq2set_min", "seq2set_rng", "seq2set_tar_main", "seq3set_min", "seq3set_rng",
                    "seq3set_tar_main" });

    // Scale.
    ids.addArray ({ "scale_mode", "nscale_root", "nscale_rootshft", "nscale_scale" });
    for (int n = 1; n <= 12; ++n)
        ids.add ("cscale_b" + juce::String (n));

    // Modulator (the family is listed twice, both times as modulator 1).
    for (int pass = 0; pass < 2; ++pass)
    {
        const juce::String mod ("mod1");

        for (auto* ending : { "_engine", "_smth", "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_phase", "_lfo_wave" })
            ids.add (mod + ending);
        for (int n = 1; n <= 32; ++n)
            ids.add (mod + "_dlfo_stp" + juce::String (n));
        for (auto* ending : { "_dlfo_size", "_dlfo_interp", "_dlfo_rate", "_dlfo_sync", "_dlfo_phase" })
            ids.add (mod + ending);
        for (int n = 1; n <= 8; ++n)
            ids.add (mod + "_plfo_wp" + juce::String (n));
        for (auto* ending : { "_plfo_raterngonoff", "_plfo_raterngmin", "_plfo_raterngmax", "_plfo_phrngonoff",
                              "_plfo_phrngmin", "_plfo_phrngmax", "_plfo_rate", "_plfo_sync", "_plfo_phase" })
            ids.add (mod + ending);
        for (auto* ending : { "_slfo_wave", "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_swg", "_slfo_stepratemode" })
            ids.add (mod + ending);
        for (int n = 1; n <= 16; ++n)
            for (auto* ending : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
                ids.add (mod + ending + juce::String (n));
        for (auto* ending : { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph", "_sah_dstrate",
                              "_sah_dstsync", "_sah_dstsmth" })
            ids.add (mod + ending);
    }

    // Modulation matrix.
    for (int u = 1; u <= 8; ++u)
        for (auto* ending : { "_src", "_srcmin", "_srcmax", "_dstmain", "_dstseq", "_dstmidi", "_dstcc", "_dstdep" })
            ids.add ("modmtrx_u" + juce::String (u) + ending);
}

void QoMidiLearnHandler::timerCallback()
{
    stopTimer();
    learning = false;
}

int QoMidiLearnHandler::getAssignedCc (const juce::String& id) const
{
    if (id.isEmpty())
        return -1;
    return assignments.indexOf (id);
}

void QoMidiLearnHandler::unlearn (const juce::String& id)
{
    const int cc = getAssignedCc (id);
    if (cc >= 0)
        assignments.set (cc, {});

    learning = false;
    stopTimer();
}

juce::PopupMenu QoMidiLearnHandler::buildMidiLearnMenu (const juce::String& id) const
{
    const int cc = getAssignedCc (id);

    juce::PopupMenu menu;
    menu.addItem (learnItem, "Midi Learn", true, false);
    menu.addItem (unlearnItem, "Midi UnLearn", true, false);
    menu.addSeparator();
    menu.addItem (assignedCcItem, "Assigned CC: " + (cc >= 0 ? juce::String (cc) : juce::String ("---")), false, false);
    return menu;
}

juce::String QoMidiLearnHandler::findLearnableId (const juce::Component* component) const
{
    if (component == nullptr)
        return {};

    const auto ownId = component->getComponentID();
    if (ownId.isNotEmpty() && learnableIds.contains (ownId))
        return ownId;

    if (auto* parent = component->getParentComponent())
    {
        const auto parentId = parent->getComponentID();
        if (parentId.isNotEmpty() && learnableIds.contains (parentId))
            return parentId;
    }

    return {};
}

void QoMidiLearnHandler::handleMidiLearnMouseDown (const juce::MouseEvent& event)
{
    const auto id = findLearnableId (event.eventComponent);
    if (id.isNotEmpty())
        showMidiLearnMenu (event, id);
}

void QoMidiLearnHandler::showMidiLearnMenu (const juce::MouseEvent& event, const juce::String& id)
{
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (78)
                             .withStandardItemHeight (35)
                             .withMaximumNumColumns (4)
                             .withTargetComponent (event.eventComponent);

    juce::WeakReference<QoMidiLearnHandler> safeThis (this);
    buildMidiLearnMenu (id).showMenuAsync (options, [safeThis, id] (int result)
    {
        if (auto* handler = safeThis.get())
            handler->midiLearnMenuItemChosen (result, id);
    });
}

void QoMidiLearnHandler::midiLearnMenuItemChosen (int result, const juce::String& id)
{
    if (result == learnItem)
    {
        learnTargetId = id;
        learning = true;
        startTimer (learnTimeoutMs);
    }
    else if (result == unlearnItem)
    {
        const int cc = getAssignedCc (id);
        if (cc >= 0)
        {
            assignments.set (cc, {});
            learning = false;
            stopTimer();
        }
    }
}
