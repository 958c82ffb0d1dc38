import { describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { createPageI18n } from '../shared/i18n'
import { changeAutostart, useAutostart } from './autostart'
import { messages } from './messages'

const zh = createPageI18n(messages, 'zh-CN').global.t

describe('autostart switch', () => {
  it.each([true, false])('a refused change to %s reverts and shows the dialog', async (on) => {
    const enabled = ref(!on)
    const shown: string[] = []
    const refuse = async () => Promise.reject(new Error('denied'))
    await changeAutostart(enabled, on, { enable: refuse, disable: refuse }, (t, m) => void shown.push(t, m), zh)
    expect(enabled.value).toBe(!on)
    expect(shown).toEqual(['设置失败', '无法修改开机自启动状态，请检查系统权限。'])
  })

  it('an accepted change keeps the switch and asks the matching facility', async () => {
    const enabled = ref(false)
    const asked: string[] = []
    await changeAutostart(enabled, true, { enable: async () => asked.push('on'), disable: async () => asked.push('off') }, () => {
      throw new Error('no dialog expected')
    }, zh)
    expect(enabled.value).toBe(true)
    expect(asked).toEqual(['on'])
  })
})

describe('autostart state', () => {
  it.each([
    ['true', async () => true, true, []],
    ['anything else', async () => 'yes', false, []],
    ['a failure', async () => Promise.reject(new Error('no')), false, ['获取自启动状态失败:']],
  ])('the host answering %s shows the switch %s', async (_n, isEnabled, on, logged) => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const a = useAutostart({ isEnabled, enable: async () => {}, disable: async () => {} }, () => {}, zh)
    await a.load()
    expect(a.enabled.value).toBe(on)
    expect(err.mock.calls.map((c) => c[0])).toEqual(logged)
    err.mockRestore()
  })
})
