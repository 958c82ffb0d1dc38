import { emit } from '../host'

// Page events between the two windows; payloads are read member by member (boolMember), as
// anything may arrive on the wire.

export const EVENTS = {
  islandOpacity: 'control-island-opacity',
  islandTheme: 'control-island-theme',
  musicCtl: 'control-music-ctl',
  hardwareMon: 'control-hardware-mon',
  msgMode: 'control-msg-mode',
  rotationMode: 'control-rotation-mode',
  pinTaskbar: 'control-pin-taskbar',
  islandVisibility: 'control-island-visibility',
  islandStatusSync: 'island-status-sync',
  openSettingsPanel: 'open-settings-panel',
  language: 'control-language',
} as const

export const HOST_EVENTS = {
  islandResize: 'island-resize',
  systemEvent: 'system-event',
  batteryEvent: 'battery-event',
  monitorsChanged: 'monitors-changed',
  audioSpectrum: 'audio-spectrum',
  islandFeed: 'island-feed',
} as const

/** Sends one page event; failures are logged, never thrown, so a setting change is never lost. */
export async function sendPageEvent(event: string, payload: unknown = null): Promise<void> {
  try {
    await emit(event, payload)
  } catch (e) {
    console.error('发送事件失败:', event, e)
  }
}

/** Reads a boolean member of an outside payload; anything else gives undefined. */
export function boolMember(payload: unknown, name: string): boolean | undefined {
  if (payload === null || typeof payload !== 'object') return undefined
  const v = (payload as Record<string, unknown>)[name]
  return typeof v === 'boolean' ? v : undefined
}
